#pragma once

#include <QPointF>

#include "platform/Geometry.h"

class QWidget;

namespace platform {

// Point conversions between Qt positions (origin top left) and unflipped
// points (origin bottom left). Window points are in the coordinates of the
// window's content, bottom left.
class ViewPoint {
 public:
  // A Qt position inside view (e.g. a mouse event's position()) as a point.
  static Point locationInView(const QWidget* view, const QPointF& qtPosition);
  // A point of view back to a Qt position inside it.
  static QPointF toQt(const QWidget* view, const Point& point);
  // A Qt position inside view in window points.
  static Point windowPoint(const QWidget* view, const QPointF& qtPosition);
  // A point of from (window points when from is null) in to's points.
  static Point convertPoint(const Point& point, const QWidget* from, const QWidget* to);
};

}  // namespace platform
