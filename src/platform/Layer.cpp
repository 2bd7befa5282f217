/*
 * Stores the corner radius and opacity as dynamic properties on the widget itself, so they vanish
 * with it and no table has to be kept. Setting a radius or a border also installs one shared event
 * filter, which rebuilds the mask and refits the border overlay on each resize. Opacity is only
 * recorded here; painting code has to ask effectiveOpacity for it.
 */
#include "platform/Layer.h"

#include <QEvent>
#include <QPainterPath>
#include <QRegion>
#include <QVariant>
#include <QWidget>

#include "platform/BorderOverlay.h"

namespace platform {

namespace {

constexpr const char* kRadius = "cms_corner_radius";
constexpr const char* kOpacity = "cms_opacity";

void applyMask(QWidget* view) {
  const double radius = Layer::cornerRadius(view);
  // A widget without a size gets no mask yet; the resize that gives it one brings the filter back
  // here.
  if (radius > 0 && !view->size().isEmpty()) view->setMask(Layer::roundedRegion(QRectF(view->rect()), radius));
  else view->clearMask();
}

BorderOverlay* overlayOf(QWidget* view) {
  // Direct children only, so the border of a nested widget is not taken for this one's.
  return view->findChild<BorderOverlay*>(QLatin1String(BorderOverlay::kObjectName), Qt::FindDirectChildrenOnly);
}

// Keeps the clip and the border ring in step with the widget's size.
class LayerKeeper : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize && watched->isWidgetType()) {
      auto* view = static_cast<QWidget*>(watched);
      applyMask(view);
      if (BorderOverlay* overlay = overlayOf(view)) overlay->refit();
    }
    // The event is only observed; the widget still handles its own resize.
    return false;
  }
  static LayerKeeper* instance() {
    static LayerKeeper keeper;
    return &keeper;
  }
};

}  // namespace

void Layer::setCornerRadius(QWidget* view, double radius) {
  view->setProperty(kRadius, radius);
  // Qt keeps a filter object once per widget, so repeated calls do not add up.
  view->installEventFilter(LayerKeeper::instance());
  applyMask(view);
  if (BorderOverlay* overlay = overlayOf(view)) overlay->refit();
}

QRegion Layer::roundedRegion(const QRectF& rect, double radius) {
  QPainterPath path;
  path.addRoundedRect(rect, radius, radius);
  return QRegion(path.toFillPolygon().toPolygon());
}

double Layer::cornerRadius(const QWidget* view) { return view->property(kRadius).toDouble(); }

void Layer::setBorder(QWidget* view, double width, const QColor& color) {
  BorderOverlay* overlay = overlayOf(view);
  if (width <= 0) {
    delete overlay;
    return;
  }
  if (overlay) {
    overlay->setRing(width, color);
  } else {
    overlay = new BorderOverlay(view, width, color);
    view->installEventFilter(LayerKeeper::instance());
  }
  overlay->refit();
  // A child created after its parent is already visible stays hidden until shown.
  overlay->show();
}

void Layer::setOpacity(QWidget* view, double opacity) {
  view->setProperty(kOpacity, opacity);
  view->update();
}

double Layer::opacity(const QWidget* view) {
  const QVariant v = view->property(kOpacity);
  return v.isValid() ? v.toDouble() : 1.0;
}

double Layer::effectiveOpacity(const QWidget* view) {
  double result = 1.0;
  // Stops after the window, whose own opacity still counts: 0.5 on a view in a window of 0.8 gives
  // 0.4.
  for (const QWidget* w = view; w; w = w->isWindow() ? nullptr : w->parentWidget()) result *= opacity(w);
  return result;
}

}  // namespace platform
