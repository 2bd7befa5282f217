#pragma once

#include "tile/TilePicture.h"

#include <QImage>
#include <QWidget>
#include <functional>

// Shows the tile's pictures: upright 32-bit images made on the decode
// thread at the view's size in device pixels, drawn 1:1 (one made before a
// resize is scaled until the next arrives). Presses are left to the tile.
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

  tile::TilePicture m_picture;
  std::function<void(QSize)> m_sizeListener;
  QSize m_toldSize;
};
