/*
 * Holds a picture either as an SVG renderer or as a decoded raster and paints it into rectangles.
 * fromFile fills one of the two, and draw chooses by whether the renderer is set. drawCentred and
 * render only work out a rectangle and pass it on to draw.
 */
#include "platform/NamedImage.h"

#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>

namespace platform {

namespace {
// Skin images are small; anything bigger is not one of ours.
constexpr qint64 kMaxImageBytes = 16 * 1024 * 1024;
}  // namespace

NamedImage::~NamedImage() = default;

std::shared_ptr<NamedImage> NamedImage::fromFile(const QString& path) {
  QFile file(path);
  if (!file.exists() || file.size() > kMaxImageBytes) return nullptr;
  // The constructor is private, which std::make_shared cannot reach, hence the plain new.
  std::shared_ptr<NamedImage> image(new NamedImage);
  image->m_path = path;
  if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
    auto renderer = std::make_unique<QSvgRenderer>(path);
    if (!renderer->isValid()) return nullptr;
    image->m_size = renderer->defaultSize();
    image->m_vector = std::move(renderer);
  } else {
    QImageReader reader(path);
    image->m_raster = reader.read();
    if (image->m_raster.isNull()) return nullptr;
    image->m_size = image->m_raster.size();
  }
  return image;
}

void NamedImage::draw(QPainter& painter, const QRectF& target) const {
  if (target.isEmpty()) return;
  if (m_vector) {
    m_vector->render(&painter, target);
  } else {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, m_raster);
  }
}

void NamedImage::drawCentred(QPainter& painter, const QRectF& area, QSizeF size) const {
  if (size.isEmpty()) size = m_size;
  if (size.isEmpty()) return;
  // A size that fits is left alone. A 200 x 100 picture in a 100 x 100 area shrinks to 100 x 50
  // and then starts 25 below the area's top.
  if (size.width() > area.width() || size.height() > area.height()) size.scale(area.size(), Qt::KeepAspectRatio);
  const QPointF origin(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
  draw(painter, QRectF(origin, size));
}

QImage NamedImage::render(const QSize& pixels) const {
  QImage out(pixels, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has uninitialised pixels, which would show through wherever the picture is
  // transparent.
  out.fill(Qt::transparent);
  QPainter painter(&out);
  draw(painter, QRectF(QPointF(0, 0), QSizeF(pixels)));
  return out;
}

}  // namespace platform
