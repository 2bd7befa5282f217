#pragma once

#include <cstdint>
#include <vector>

#include "device/CruiseAtom.h"

namespace configure {

// The body of the cruise preview request: the channel, the cruise number and
// the point count as u32, then each point as its preset (low byte), speed
// (low byte) and dwell seconds (low 16 bits), little-endian.
class CruisePreviewRecord {
 public:
  static constexpr size_t kHeadSize = 12;
  static constexpr size_t kPointSize = 4;

  static std::vector<uint8_t> encode(int channel, const device::CruiseAtom& cruise);
};

}  // namespace configure
