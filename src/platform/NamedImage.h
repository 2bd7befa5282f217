#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>
#include <memory>

class QPainter;
class QRectF;
class QSvgRenderer;

namespace platform {

// An image with a logical drawing size in points. The size starts as the
// picture's own size; every view showing the same object draws it at the
// size last set on it.
class NamedImage {
 public:
  // The picture in the file (PNG, SVG, TIFF, JPEG...), or null.
  static std::shared_ptr<NamedImage> fromFile(const QString& path);
  ~NamedImage();

  QSizeF size() const { return m_size; }
  void setSize(const QSizeF& size) { m_size = size; }
  QSizeF naturalSize() const { return m_natural; }
  QString path() const { return m_path; }

  // Draws the picture stretched over target.
  void draw(QPainter& painter, const QRectF& target) const;
  // Draws it at its logical size centred in area, scaled down proportionally
  // when that size does not fit.
  void drawCentred(QPainter& painter, const QRectF& area) const;
  // The picture rendered at the given pixel size.
  QImage render(const QSize& pixels) const;

 private:
  NamedImage() = default;
  QString m_path;
  QImage m_raster;
  std::unique_ptr<QSvgRenderer> m_vector;
  QSizeF m_natural;
  QSizeF m_size;
};

}  // namespace platform
