#pragma once

#include "media/ImageWidener.h"
#include "tile/TilePicture.h"

#include <QImage>
#include <QWidget>

class QPainter;
#include <functional>

// Shows the tile's pictures: upright 32-bit images made on the decode
// thread at the view's size in device pixels, but never larger than the
// picture. One as large as the view is copied 1:1; a smaller one (the view
// is larger than the picture) is widened by repeating pixels straight into
// the screen's image where the painter paints on a plain 32-bit image, else
// scaled by the painter. Presses are left to the tile.
class PictureView : public QWidget {
  Q_OBJECT
 public:
  explicit PictureView(QWidget* parent = nullptr);

  void setPicture(tile::TilePicture picture);
  void clearPicture();
  bool hasPicture() const { return !m_picture.image.isNull(); }
  const tile::TilePicture& picture() const { return m_picture; }
  // The picture as it stands on screen (upright), at the size it was made.
  QImage uprightImage() const { return m_picture.image; }
  // The view's size in device pixels.
  QSize deviceSize() const;
  // Told the device size whenever it changes.
  void setSizeListener(std::function<void(QSize)> listener);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void TellSize();
  // Draws the picture over the whole view straight into the painter's
  // image; false where that image or the painter's state does not allow it.
  bool WidenInto(QPainter& painter, const QImage& image);

  tile::TilePicture m_picture;
  std::function<void(QSize)> m_sizeListener;
  QSize m_toldSize;
  media::ImageWidener m_widener;
};
