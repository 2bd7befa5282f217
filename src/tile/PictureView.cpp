#include "tile/PictureView.h"

#include <QPainter>

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureView::setPicture(tile::TilePicture picture) {
  if (!picture.IsValid()) return;
  m_picture = std::move(picture);
  m_image = QImage(m_picture.Pixels(), m_picture.width, m_picture.height, qsizetype(m_picture.width) * 3,
                   QImage::Format_BGR888);
  update();
}

void PictureView::clearPicture() {
  m_image = QImage();
  m_picture = tile::TilePicture();
  update();
}

QImage PictureView::uprightImage() const { return m_image.mirrored(false, true); }

void PictureView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (m_image.isNull()) {
    painter.fillRect(rect(), Qt::black);
    return;
  }
  // The rows are stored bottom first: draw them flipped.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.translate(0, height());
  painter.scale(1, -1);
  painter.drawImage(QRectF(0, 0, width(), height()), m_image);
}
