#include "tile/PictureView.h"

#include "tile/PictureConverter.h"

#include <QEvent>
#include <QPaintEngine>
#include <QPainter>
#include <cmath>

PictureView::PictureView(QWidget* parent) : QWidget(parent) {
  m_converter.InitTables();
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

namespace {
// The planes as the decode thread would have made their image for a view
// of this size, into image (made anew only for another size).
void ConvertPlanes(media::CVideoFormatConvert& converter, const tile::YuvPicture& planes, QSize view, QImage& image) {
  const QSize size = tile::PictureConverter::ShownSize(planes.width, planes.height, view);
  if (image.size() != size || image.format() != QImage::Format_RGB32) image = QImage(size, QImage::Format_RGB32);
  converter.Yuv420ToArgb32(planes.planes[0], planes.strides[0], planes.planes[1], planes.strides[1], planes.planes[2],
                           planes.strides[2], planes.width, planes.height, reinterpret_cast<uint32_t*>(image.bits()),
                           int32_t(image.bytesPerLine() / 4), size.width(), size.height());
}
}  // namespace

QImage PictureView::uprightImage() const {
  if (!m_picture.image.isNull() || m_picture.planar.IsNull()) return m_picture.image;
  media::CVideoFormatConvert converter;
  converter.InitTables();
  QImage image;
  ConvertPlanes(converter, m_picture.planar.Planes(), deviceSize(), image);
  return image;
}

void PictureView::paintEvent(QPaintEvent*) {
  TellSize();  // the screen's pixel ratio may have changed with the window's screen
  QPainter painter(this);
  if (!m_picture.IsValid()) {
    painter.fillRect(rect(), Qt::black);
    return;
  }
  if (m_picture.image.isNull()) {
    if (ConvertInto(painter)) return;
    // A painter that scales: an image as the decode thread would have made it.
    ConvertPlanes(m_converter, m_picture.planar.Planes(), deviceSize(), m_scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRectF(rect()), m_scaled);
    return;
  }
  const QImage& image = m_picture.image;
  // An image made at the view's device size lands pixel for pixel (the
  // painter copies it); a smaller one is widened, or else scaled.
  if (image.size() != deviceSize() && WidenInto(painter, image)) return;
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  painter.drawImage(QRectF(rect()), image);
}

QImage* PictureView::DirectTarget(QPainter& painter, QRect& area) const {
  QPaintEngine* engine = painter.paintEngine();
  if (!engine || engine->type() != QPaintEngine::Raster || painter.opacity() < 1.0 || painter.hasClipping())
    return nullptr;
  QPaintDevice* device = engine->paintDevice();
  if (!device || device->devType() != QInternal::Image) return nullptr;
  auto* target = static_cast<QImage*>(device);
  const QImage::Format format = target->format();
  if (format != QImage::Format_RGB32 && format != QImage::Format_ARGB32 &&
      format != QImage::Format_ARGB32_Premultiplied)
    return nullptr;
  const QTransform transform = painter.deviceTransform();
  if (transform.type() > QTransform::TxTranslate) return nullptr;
  area = transform.mapRect(rect());
  return target;
}

template <typename Paint>
void PictureView::ForEachPaintedRect(QPainter& painter, const QImage& target, const QRect& area, Paint paint) {
  // Only where the painter may paint: the paint's region, within the view.
  // Rectangle by rectangle, so that no region is made for it.
  const QRegion& clip = painter.paintEngine()->systemClip();
  const QRect within = area & target.rect();
  if (clip.isEmpty()) {
    if (!within.isEmpty()) paint(within);
    return;
  }
  for (const QRect& r : clip) {
    const QRect part = r & within;
    if (!part.isEmpty()) paint(part);
  }
}

bool PictureView::ConvertInto(QPainter& painter) {
  QRect area;
  QImage* target = DirectTarget(painter, area);
  if (!target || area.isEmpty()) return false;
  const tile::YuvPicture planes = m_picture.planar.Planes();
  if (planes.width < 1 || planes.height < 1) return false;
  // The painter's own pixels: it paints into this very memory and never
  // makes the image it paints on a copy of its own.
  uchar* bits = const_cast<uchar*>(target->constBits());
  const qsizetype line = target->bytesPerLine();
  ForEachPaintedRect(painter, *target, area, [&](const QRect& r) {
    auto* first = reinterpret_cast<uint32_t*>(bits + qsizetype(r.top()) * line) + r.left();
    const media::CVideoFormatConvert::OutputArea part{r.left() - area.left(), r.top() - area.top(),
                                                      r.right() + 1 - area.left(), r.bottom() + 1 - area.top()};
    m_converter.Yuv420ToArgb32Part(planes.planes[0], planes.strides[0], planes.planes[1], planes.strides[1],
                                   planes.planes[2], planes.strides[2], planes.width, planes.height, first,
                                   int32_t(line / 4), area.width(), area.height(), part);
  });
  return true;
}

bool PictureView::WidenInto(QPainter& painter, const QImage& image) {
  QRect area;
  QImage* target = DirectTarget(painter, area);
  if (!target || area.width() < image.width() || area.height() < image.height() ||
      image.format() != QImage::Format_RGB32)
    return false;
  m_widener.Map(image.width(), area.width());
  m_widener.SetStreaming(media::ImageWidener::LargeOutput(area.width(), area.height()));
  // The painter's own pixels: it paints into this very memory and never
  // makes the image it paints on a copy of its own.
  uchar* bits = const_cast<uchar*>(target->constBits());
  const qsizetype line = target->bytesPerLine();
  ForEachPaintedRect(painter, *target, area, [&](const QRect& r) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
      const int source = media::ImageWidener::Nearest(y - area.top(), image.height(), area.height());
      const auto* s = reinterpret_cast<const uint32_t*>(image.constScanLine(source));
      auto* d = reinterpret_cast<uint32_t*>(bits + qsizetype(y) * line) + r.left();
      m_widener.Row(s, d, r.left() - area.left(), r.width());
    }
  });
  return true;
}
