#pragma once

#include <QColor>
#include <QRegion>

class QRectF;
class QWidget;

namespace platform {

// Layer-like looks for any widget: a rounded clip of the widget and its
// subtree, a border drawn above all its children, and an opacity that our own
// views apply when they paint (multiplied down the tree).
class Layer {
 public:
  // Clips the widget to a rounded rectangle (radius 0 removes the clip); the
  // clip follows the widget's size.
  static void setCornerRadius(QWidget* view, double radius);
  static double cornerRadius(const QWidget* view);
  // A ring of the given width and colour over the widget's edge, above its
  // children, following its size and corner radius; width 0 removes it.
  static void setBorder(QWidget* view, double width, const QColor& color);
  static void setOpacity(QWidget* view, double opacity);
  static double opacity(const QWidget* view);
  // The rounded rectangle as a pixel region (aliased).
  static QRegion roundedRegion(const QRectF& rect, double radius);
  // The widget's opacity times that of every ancestor.
  static double effectiveOpacity(const QWidget* view);
};

}  // namespace platform
