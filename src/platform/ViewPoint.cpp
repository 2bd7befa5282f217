#include "platform/ViewPoint.h"

#include <QWidget>

namespace platform {

Point ViewPoint::locationInView(const QWidget* view, const QPointF& p) { return {p.x(), view->height() - p.y()}; }

QPointF ViewPoint::toQt(const QWidget* view, const Point& point) { return {point.x, view->height() - point.y}; }

Point ViewPoint::windowPoint(const QWidget* view, const QPointF& p) {
  const QWidget* window = view->window();
  return locationInView(window, view->mapTo(window, p));
}

Point ViewPoint::convertPoint(const Point& point, const QWidget* from, const QWidget* to) {
  const QWidget* window = to->window();
  const QPointF inWindow = from ? from->mapTo(window, toQt(from, point)) : toQt(window, point);
  return locationInView(to, to->mapFrom(window, inWindow));
}

}  // namespace platform
