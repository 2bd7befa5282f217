/*
 * Paints one shared image centred in the widget, at a size held by the view and not by the image.
 */
#include "platform/ImageView.h"

#include <QPainter>

#include "platform/Layer.h"

namespace platform {

ImageView::ImageView(QWidget* parent) : QWidget(parent) {}

void ImageView::setImage(std::shared_ptr<NamedImage> image) {
  m_image = std::move(image);
  update();
}

void ImageView::setImageSize(const QSizeF& size) {
  m_imageSize = size;
  update();
}

QSizeF ImageView::imageSize() const {
  // A size with a zero or negative side counts as unset, and the image's own size is answered
  // instead.
  if (!m_imageSize.isEmpty() || !m_image) return m_imageSize;
  return m_image->size();
}

void ImageView::paintEvent(QPaintEvent*) {
  if (!m_image) return;
  QPainter painter(this);
  painter.setOpacity(Layer::effectiveOpacity(this));
  m_image->drawCentred(painter, QRectF(rect()), m_imageSize);
}

}  // namespace platform
