#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>

#include "device/codec/LittleEndian.h"

namespace device {
class PresetAtom;
}

namespace configure {

// One preset as a save writes it, 40 bytes: the low 16 bits of its number,
// the enable flag as u16 1 or 0 and its name in a 36-byte field that always
// ends in a zero (at most 35 bytes, cut at a character boundary).
struct _ptz_preset_info {
  static constexpr size_t kWireSize = 40;
  static constexpr size_t kNameWidth = 36;

  uint16_t index = 0;
  uint16_t enable = 0;
  QString name;

  static _ptz_preset_info of(const device::PresetAtom& preset);
  void encode(device::LittleEndian::Writer& out) const;
};

}  // namespace configure
