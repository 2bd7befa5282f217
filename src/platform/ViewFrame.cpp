#include "platform/ViewFrame.h"

#include <QEvent>
#include <QVariant>
#include <QWidget>
#include <cmath>

namespace platform {

namespace {

constexpr const char* kFrame = "cms_frame";
constexpr const char* kHeightSizable = "cms_height_sizable";
constexpr const char* kKept = "cms_kept";
constexpr const char* kLaidOutHeight = "cms_laid_out_height";

// Re-places the children of every parent it watches when the parent resizes.
class FrameKeeper : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Resize && watched->isWidgetType()) ViewFrame::relayout(static_cast<QWidget*>(watched));
    return false;
  }
  static FrameKeeper* instance() {
    static FrameKeeper keeper;
    return &keeper;
  }
};

Rect storedFrame(const QWidget* view, bool* ok) {
  const QVariant v = view->property(kFrame);
  *ok = v.isValid();
  if (!*ok) return {};
  const QRectF r = v.toRectF();
  return {r.x(), r.y(), r.width(), r.height()};
}

void store(QWidget* view, const Rect& f) { view->setProperty(kFrame, QRectF(f.x, f.y, f.width, f.height)); }

// The frame of a child as seen in a parent of the given height: the stored
// frame while the Qt geometry still matches it (keeps fractions exact),
// otherwise the one read from the geometry (someone moved it the Qt way).
Rect frameIn(const QWidget* view, int parentHeight) {
  bool ok = false;
  const Rect stored = storedFrame(view, &ok);
  if (ok && ViewFrame::toQt(stored, parentHeight) == view->geometry()) return stored;
  return ViewFrame::fromQt(view->geometry(), parentHeight);
}

Rect detachedFrame(const QWidget* view) {
  bool ok = false;
  Rect f = storedFrame(view, &ok);
  const QSize size = view->size();
  if (!ok) return {0, 0, double(size.width()), double(size.height())};
  if (std::lround(f.width) != size.width()) f.width = size.width();
  if (std::lround(f.height) != size.height()) f.height = size.height();
  return f;
}

void watch(QWidget* parent) {
  if (!parent->property(kLaidOutHeight).isValid()) {
    parent->setProperty(kLaidOutHeight, parent->height());
    parent->installEventFilter(FrameKeeper::instance());
  }
}

void apply(QWidget* view, const Rect& f, int parentHeight) {
  store(view, f);
  view->setGeometry(ViewFrame::toQt(f, parentHeight));
}

}  // namespace

QRect ViewFrame::toQt(const Rect& f, int parentHeight) {
  const long left = std::lround(f.x);
  const long right = std::lround(f.maxX());
  const long top = std::lround(parentHeight - f.maxY());
  const long bottom = std::lround(parentHeight - f.y);
  return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

Rect ViewFrame::fromQt(const QRect& g, int parentHeight) {
  return {double(g.x()), double(parentHeight - g.y() - g.height()), double(g.width()), double(g.height())};
}

void ViewFrame::relayout(QWidget* parent) {
  const QVariant laidOut = parent->property(kLaidOutHeight);
  if (!laidOut.isValid()) return;
  const int before = laidOut.toInt();
  const int now = parent->height();
  if (before == now) return;
  parent->setProperty(kLaidOutHeight, now);
  for (QObject* object : parent->children()) {
    if (!object->isWidgetType()) continue;
    auto* child = static_cast<QWidget*>(object);
    if (child->isWindow() || !child->property(kFrame).isValid()) continue;
    Rect f = frameIn(child, before);
    if (child->property(kHeightSizable).toBool()) f.height = std::max(0.0, f.height + (now - before));
    apply(child, f, now);
  }
}

void ViewFrame::setFrame(QWidget* view, const Rect& f) {
  QWidget* parent = view->parentWidget();
  if (!parent || view->isWindow()) {
    store(view, f);
    view->resize(int(std::lround(f.width)), int(std::lround(f.height)));
    return;
  }
  relayout(parent);
  watch(parent);
  apply(view, f, parent->height());
}

Rect ViewFrame::frame(QWidget* view) {
  QWidget* parent = view->parentWidget();
  if (!parent || view->isWindow()) return detachedFrame(view);
  relayout(parent);
  return frameIn(view, parent->height());
}

void ViewFrame::setFrameSize(QWidget* view, const Size& size) {
  const Rect f = frame(view);
  setFrame(view, {f.x, f.y, size.width, size.height});
}

void ViewFrame::setFrameOrigin(QWidget* view, const Point& origin) {
  const Rect f = frame(view);
  setFrame(view, {origin.x, origin.y, f.width, f.height});
}

Rect ViewFrame::bounds(QWidget* view) {
  const Rect f = frame(view);
  return {0, 0, f.width, f.height};
}

void ViewFrame::addSubview(QWidget* parent, QWidget* child) {
  if (!parent || !child || parent == child) return;
  // Qt keeps a widget hidden after a parent change; only a widget that was
  // hidden on purpose stays hidden here.
  const bool hiddenOnPurpose = child->testAttribute(Qt::WA_WState_ExplicitShowHide) && child->testAttribute(Qt::WA_WState_Hidden);
  const Rect f = frame(child);
  child->setParent(parent);
  setFrame(child, f);
  child->raise();
  if (!hiddenOnPurpose) child->show();
}

void ViewFrame::removeFromSuperview(QWidget* view) {
  if (!view || !view->parentWidget()) return;
  store(view, frame(view));
  view->setParent(nullptr);
  if (!view->property(kKept).toBool()) view->deleteLater();
}

void ViewFrame::setKept(QWidget* view, bool kept) { view->setProperty(kKept, kept); }

void ViewFrame::setHeightSizable(QWidget* view, bool sizable) { view->setProperty(kHeightSizable, sizable); }

}  // namespace platform
