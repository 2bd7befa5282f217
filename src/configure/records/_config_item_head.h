#pragma once

#include <cstddef>
#include <cstdint>

#include "device/codec/LittleEndian.h"

namespace configure {

// One 8-byte item head of a configuration block: the item id, the element
// count, the payload length in bytes and the length of one element. A query
// carries only the id, the other three fields 0.
struct _config_item_head {
  static constexpr size_t kWireSize = 8;
  // The three length fields are 16 bits wide.
  static constexpr size_t kFieldMax = 65535;

  uint16_t itemId = 0;
  uint16_t elementCount = 0;
  uint16_t totalLength = 0;
  uint16_t elementLength = 0;

  void encode(device::LittleEndian::Writer& out) const;

  bool operator==(const _config_item_head&) const = default;
};

}  // namespace configure
