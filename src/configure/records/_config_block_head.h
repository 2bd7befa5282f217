#pragma once

#include <cstddef>
#include <cstdint>

#include "device/codec/LittleEndian.h"

namespace configure {

// The 12-byte head of a configuration block: its own length (12), the item
// count and the constant 3.
struct _config_block_head {
  static constexpr size_t kWireSize = 12;
  static constexpr uint32_t kHeadLength = 12;
  static constexpr uint32_t kConstant = 3;

  uint32_t headLength = kHeadLength;
  uint32_t itemCount = 0;
  uint32_t constant = kConstant;

  void encode(device::LittleEndian::Writer& out) const;

  bool operator==(const _config_block_head&) const = default;
};

}  // namespace configure
