#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

#include "device/codec/LittleEndian.h"

namespace configure {

// The head of one cruise, 48 bytes: its number, its point count, its name in
// a 36-byte field that always ends in a zero, and the offset of its first
// point from the start of the item's data.
struct _ptz_cruise_info {
  static constexpr size_t kWireSize = 48;
  static constexpr size_t kNameWidth = 36;

  uint32_t number = 0;
  uint32_t points = 0;
  QString name;
  uint32_t pointsAt = 0;

  void encode(device::LittleEndian::Writer& out) const;
};

}  // namespace configure
