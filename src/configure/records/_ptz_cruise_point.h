#pragma once

#include <cstddef>
#include <cstdint>

#include "device/codec/LittleEndian.h"

namespace device {
class PresetAtom;
}

namespace configure {

// One point of a cruise, 4 bytes: the preset to go to, the speed and the
// dwell time in seconds. A point held as a PresetAtom is written with the
// low byte of its preset number and speed and the low 16 bits of its time.
struct _ptz_cruise_point {
  static constexpr size_t kWireSize = 4;

  uint8_t preset = 0;
  uint8_t speed = 0;
  uint16_t dwell = 0;

  static _ptz_cruise_point of(const device::PresetAtom& point);
  void encode(device::LittleEndian::Writer& out) const;

  bool operator==(const _ptz_cruise_point&) const = default;
};

}  // namespace configure
