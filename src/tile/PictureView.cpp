#include "tile/PictureView.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
  // Presses are left unhandled, so they reach the tile behind; the view is
  // not made transparent for the mouse, which would hide its keys as well.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void PictureView::setPicture(tile::TilePicture picture) {
  if (!picture.IsValid()) return;
  m_picture = std::move(picture);
  update();
}

void PictureView::clearPicture() {
  m_picture = tile::TilePicture();
  update();
}

QSize PictureView::deviceSize() const {
  const qreal ratio = devicePixelRatioF();
  return {int(std::lround(width() * ratio)), int(std::lround(height() * ratio))};
}

void PictureView::setSizeListener(std::function<void(QSize)> listener) {
  m_sizeListener = std::move(listener);
  m_toldSize = QSize();
  TellSize();
}

void PictureView::TellSize() {
  const QSize size = deviceSize();
  if (size == m_toldSize || !m_sizeListener) return;
  m_toldSize = size;
  m_sizeListener(size);
}

void PictureView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  TellSize();
}

void PictureView::paintEvent(QPaintEvent*) {
  TellSize();  // the screen's pixel ratio may have changed with the window's screen
  QPainter painter(this);
  const QImage& image = m_picture.image;
  if (image.isNull()) {
    painter.fillRect(rect(), Qt::black);
    return;
  }
  // An image made at the view's device size lands pixel for pixel (the
  // painter copies it); one made before a resize is scaled.
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QRectF(rect()), image);
}
