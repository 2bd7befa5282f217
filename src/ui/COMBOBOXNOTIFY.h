#pragma once

#include <cstdint>

// The owner of a combo box: told with the box's tag after the operator chose a row.
class COMBOBOXNOTIFY {
 public:
  virtual ~COMBOBOXNOTIFY() = default;
  virtual void ComboBoxNotify(int32_t /*tag*/) {}
};
