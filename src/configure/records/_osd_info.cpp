/*
 * Reads an overlay record in the order encode writes it, after padding a short one to 8 bytes.
 */
#include "configure/records/_osd_info.h"

#include "device/DeviceText.h"

namespace configure {

_osd_info _osd_info::decode(std::span<const uint8_t> record) {
  const auto bytes = device::DeviceText::zeroFilled<kWireSize>(record);
  device::LittleEndian::Reader in(bytes);
  _osd_info info;
  info.x = in.u16();
  info.y = in.u16();
  info.bEnable = in.u32();
  return info;
}

}  // namespace configure
