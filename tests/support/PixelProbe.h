#pragma once

// Reading what a view drew on the offscreen screen: renderings, where two of
// them differ (the ink a text added), spans of drawn pixels, and the
// contrast between two colours as the eye takes it.
#include <QColor>
#include <QImage>
#include <QRect>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace pixelprobe {

// The widget and its children as drawn, over its own background.
inline QImage render(QWidget* widget) { return widget->grab().toImage().convertToFormat(QImage::Format_ARGB32); }

// The widget and its children alone, on a transparent ground.
inline QImage renderBare(QWidget* widget) {
  QImage image(widget->size(), QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  widget->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  return image;
}

// The smallest rectangle holding every pixel in which a and b differ (null
// when they are the same).
inline QRect difference(const QImage& a, const QImage& b) {
  QRect out;
  const int w = std::min(a.width(), b.width()), h = std::min(a.height(), b.height());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) out |= QRect(x, y, 1, 1);
  return out;
}

// The first and last column of row y whose pixel is not transparent (-1, -1
// when none is).
inline std::pair<int, int> drawnSpan(const QImage& image, int y) {
  int first = -1, last = -1;
  for (int x = 0; x < image.width(); ++x) {
    if (qAlpha(image.pixel(x, y)) == 0) continue;
    if (first < 0) first = x;
    last = x;
  }
  return {first, last};
}

// Mean colour of an area.
inline QColor mean(const QImage& image, const QRect& area) {
  double r = 0, g = 0, b = 0;
  int n = 0;
  const QRect inside = area.intersected(image.rect());
  for (int y = inside.top(); y <= inside.bottom(); ++y)
    for (int x = inside.left(); x <= inside.right(); ++x) {
      const QColor c(image.pixel(x, y));
      r += c.redF(), g += c.greenF(), b += c.blueF(), ++n;
    }
  return n ? QColor::fromRgbF(float(r / n), float(g / n), float(b / n)) : QColor();
}

inline double luminance(const QColor& c) {
  auto lin = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
  return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

// 1 for equal colours up to 21 for black on white.
inline double contrast(const QColor& a, const QColor& b) {
  const double la = luminance(a), lb = luminance(b);
  return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

}  // namespace pixelprobe
