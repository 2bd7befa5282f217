#pragma once

#include <cstdint>

namespace device {

// The group of a device user record; 0 marks an empty slot of the table.
enum class UserGroup : uint32_t {
  kEmpty = 0,
  kAdministrator = 1,
  kAdvanced = 2,
  kNormal = 4,
};

}  // namespace device
