#pragma once

#include <cstdint>

// The owner of check boxes: told with the box's tag after a click changed it.
class CHECKBOXNOTIFY {
 public:
  virtual ~CHECKBOXNOTIFY() = default;
  virtual void CheckBoxNotify(int32_t /*tag*/) {}
};
