/*
 * Narrows a PresetAtom to a cruise point and writes it in four bytes.
 */
#include "configure/records/_ptz_cruise_point.h"

#include "device/PresetAtom.h"

namespace configure {

_ptz_cruise_point _ptz_cruise_point::of(const device::PresetAtom& point) {
  // Masking wraps larger values instead of capping them: preset 300 becomes 44.
  return {static_cast<uint8_t>(point.m_iPresetIndex() & 0xFF), static_cast<uint8_t>(point.m_iWellSpeed() & 0xFF),
          static_cast<uint16_t>(point.m_iWellTime() & 0xFFFF)};
}

void _ptz_cruise_point::encode(device::LittleEndian::Writer& out) const { out.u8(preset).u8(speed).u16(dwell); }

}  // namespace configure
