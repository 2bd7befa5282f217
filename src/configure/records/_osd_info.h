#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "device/codec/LittleEndian.h"

namespace configure {

// One overlay of one channel, 8 bytes: its left edge and its distance from
// the top in percent of the picture, and whether it is shown.
struct _osd_info {
  static constexpr size_t kWireSize = 8;

  uint16_t x = 0;
  uint16_t y = 0;
  uint32_t bEnable = 0;

  void encode(device::LittleEndian::Writer& out) const { out.u16(x).u16(y).u32(bEnable); }
  // A record of 8 bytes (missing bytes read as 0).
  static _osd_info decode(std::span<const uint8_t> record);

  bool operator==(const _osd_info&) const = default;
};

}  // namespace configure
