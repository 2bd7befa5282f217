/*
 * Writes and reads the four single-byte settings of a channel's serial line.
 */
#include "configure/records/_ptz_serial_info.h"

#include "device/DeviceText.h"

namespace configure {

void _ptz_serial_info::encode(device::LittleEndian::Writer& out) const {
  out.u8(baudRate).u8(protocol).u8(devAddr).u8(bEnable);
}

_ptz_serial_info _ptz_serial_info::decode(std::span<const uint8_t> record) {
  const auto bytes = device::DeviceText::zeroFilled<kWireSize>(record);
  // The braces fill by declaration order, so the fields must stay declared in wire order.
  return {bytes[0], bytes[1], bytes[2], bytes[3]};
}

}  // namespace configure
