#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <memory>

class QPainter;
class QRectF;
class QSvgRenderer;

namespace platform {

// An image with its logical size in points, the picture's own size. Many
// views may show one object: each view keeps the size it draws it at, so
// no view changes another's.
class NamedImage {
 public:
  // The picture in the file (PNG, SVG, TIFF, JPEG...), or null.
  static std::shared_ptr<NamedImage> fromFile(const QString& path);
  ~NamedImage();

  QSizeF size() const { return m_size; }
  // The same: nothing changes an image's own size.
  QSizeF naturalSize() const { return m_size; }
  QString path() const { return m_path; }

  // Draws the picture stretched over target.
  void draw(QPainter& painter, const QRectF& target) const;
  // Draws it at the given size (its own when empty) centred in area, scaled
  // down proportionally when that size does not fit.
  void drawCentred(QPainter& painter, const QRectF& area, QSizeF size = {}) const;
  // The picture rendered at the given pixel size.
  QImage render(const QSize& pixels) const;

 private:
  NamedImage() = default;
  QString m_path;
  QImage m_raster;
  std::unique_ptr<QSvgRenderer> m_vector;
  QSizeF m_size;
};

}  // namespace platform
