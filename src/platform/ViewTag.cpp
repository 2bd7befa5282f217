#include "platform/ViewTag.h"

#include <QVariant>
#include <QWidget>

namespace platform {

namespace {
constexpr const char* kTag = "cms_tag";
}

void ViewTag::setTag(QWidget* view, int32_t tag) { view->setProperty(kTag, tag); }

int32_t ViewTag::tag(const QWidget* view) { return view->property(kTag).toInt(); }

QWidget* ViewTag::viewWithTag(QWidget* view, int32_t tag) {
  if (!view) return nullptr;
  if (ViewTag::tag(view) == tag) return view;
  for (QObject* object : view->children()) {
    if (!object->isWidgetType()) continue;
    if (QWidget* found = viewWithTag(static_cast<QWidget*>(object), tag)) return found;
  }
  return nullptr;
}

}  // namespace platform
