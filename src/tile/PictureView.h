#pragma once

#include "tile/TilePicture.h"

#include <QImage>
#include <QWidget>

// Shows the tile's pictures: the converted pixels are wrapped as they are,
// never copied or decoded on the main thread, and drawn upright over the
// whole view. Presses pass through to the tile.
class PictureView : public QWidget {
  Q_OBJECT
 public:
  explicit PictureView(QWidget* parent = nullptr);

  void setPicture(tile::TilePicture picture);
  void clearPicture();
  bool hasPicture() const { return !m_image.isNull(); }
  const tile::TilePicture& picture() const { return m_picture; }
  // The picture as it stands on screen (upright), for tests and snapshots.
  QImage uprightImage() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  tile::TilePicture m_picture;  // keeps the pixels alive
  QImage m_image;               // the pixels, bottom row first
};
