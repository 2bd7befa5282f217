#include "tile/PictureView.h"

#include <QEvent>
#include <QPaintEngine>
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
  // painter copies it); a smaller one is widened, or else scaled.
  if (image.size() != deviceSize() && WidenInto(painter, image)) return;
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QRectF(rect()), image);
}

bool PictureView::WidenInto(QPainter& painter, const QImage& image) {
  QPaintEngine* engine = painter.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster || painter.opacity() < 1.0 || painter.hasClipping())
    return false;
  QPaintDevice* device = engine->paintDevice();
  if (!device || device->devType() != QInternal::Image) return false;
  auto* target = static_cast<QImage*>(device);
  const QImage::Format format = target->format();
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
      format != QImage::Format_ARGB32_Premultiplied)
    return false;
  const QTransform transform = painter.deviceTransform();
  if (transform.type() > QTransform::TxTranslate) return false;
  const QRect area = transform.mapRect(rect());
  if (area.width() < image.width() || area.height() < image.height() || image.format() != QImage::Format_RGB32)
    return false;
  // Only where the painter may paint: the paint's region, within the view.
  QRegion region = engine->systemClip();
  if (region.isEmpty()) region = QRegion(target->rect());
  region &= area & target->rect();
  m_widener.Map(image.width(), area.width());
  // The painter's own pixels: it paints into this very memory and never
  // makes the image it paints on a copy of its own.
  uchar* bits = const_cast<uchar*>(target->constBits());
  const qsizetype line = target->bytesPerLine();
  for (const QRect& r : region) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
      const int source = media::ImageWidener::Nearest(y - area.top(), image.height(), area.height());
      const auto* s = reinterpret_cast<const uint32_t*>(image.constScanLine(source));
      auto* d = reinterpret_cast<uint32_t*>(bits + qsizetype(y) * line) + r.left();
      m_widener.Row(s, d, r.left() - area.left(), r.width());
    }
  }
  return true;
}
