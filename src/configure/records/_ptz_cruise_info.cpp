/*
 * Writes a cruise head as two 32-bit words, the fixed-width name and the point offset: 4 + 4 + 36
 * + 4 = 48 bytes.
 */
#include "configure/records/_ptz_cruise_info.h"

#include "device/DeviceText.h"

namespace configure {

void _ptz_cruise_info::encode(device::LittleEndian::Writer& out) const {
  out.u32(number).u32(points);
  device::DeviceText::writeField(out, name, kNameWidth, device::DeviceText::FieldEnd::Terminated);
  out.u32(pointsAt);
}

}  // namespace configure
