#include "platform/ImageView.h"

#include <QPainter>

#include "platform/Layer.h"

namespace platform {

ImageView::ImageView(QWidget* parent) : QWidget(parent) {}

void ImageView::setImage(std::shared_ptr<NamedImage> image) {
  m_image = std::move(image);
  update();
}

void ImageView::paintEvent(QPaintEvent*) {
  if (!m_image) return;
  QPainter painter(this);
  painter.setOpacity(Layer::effectiveOpacity(this));
  m_image->drawCentred(painter, QRectF(rect()));
}

}  // namespace platform
