#pragma once

#include <cstdint>

class QWidget;

namespace platform {

// An integer tag on any widget (0 when none was set), and the lookup of a
// descendant by its tag.
class ViewTag {
 public:
  static void setTag(QWidget* view, int32_t tag);
  static int32_t tag(const QWidget* view);
  // The view itself or its first descendant (depth first, in stacking order)
  // with the tag; null when none has it.
  static QWidget* viewWithTag(QWidget* view, int32_t tag);
};

}  // namespace platform
