#pragma once

#include "media/CVideoFormatConvert.h"
#include "media/ImageWidener.h"
#include "tile/TilePicture.h"

#include <QImage>
#include <QWidget>

class QPainter;
#include <functional>

// Shows the tile's pictures: upright 32-bit images made on the decode
// thread at the view's size in device pixels, but never larger than the
// picture, or for a view that shows at least half as many pixels as the
// picture has, the decoded planes. Planes are converted at the view's size straight into
// the screen's image, each shown pixel written once, where the painter
// paints on a plain 32-bit image; an image as large as the view is copied
// 1:1, a smaller one widened by repeating pixels straight into the screen's
// image. Elsewhere the painter scales an image of the picture as large as
// the view but no larger than the picture. Presses are left to the tile.
class PictureView : public QWidget {
  Q_OBJECT
 public:
  explicit PictureView(QWidget* parent = nullptr);

  void setPicture(tile::TilePicture picture);
  void clearPicture();
  bool hasPicture() const { return m_picture.IsValid(); }
  const tile::TilePicture& picture() const { return m_picture; }
  // The picture as it stands on screen (upright), at the size it was made
  // (planes: as large as the view but no larger than the picture).
  QImage uprightImage() const;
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
  // Converts the planes over the whole view straight into the painter's
  // image; false where that image or the painter's state does not allow it.
  bool ConvertInto(QPainter& painter);
  // The painter's own 32-bit image, with the view's area in it, where it
  // can be written directly; null otherwise.
  QImage* DirectTarget(QPainter& painter, QRect& area) const;
  // Calls paint for each rectangle of the painter's image to be painted
  // within the area.
  template <typename Paint>
  static void ForEachPaintedRect(QPainter& painter, const QImage& target, const QRect& area, Paint paint);

  tile::TilePicture m_picture;
  std::function<void(QSize)> m_sizeListener;
  QSize m_toldSize;
  media::ImageWidener m_widener;
  media::CVideoFormatConvert m_converter;  // for planes, as they are painted
  QImage m_scaled;  // planes converted for a painter that scales
};
