/*
 * Packs one stream's settings into little-endian bytes and reads them back; both directions must
 * keep the same field order.
 */
#include "configure/records/_encode_info.h"

#include "device/DeviceText.h"

namespace configure {

void _encode_info::encode(device::LittleEndian::Writer& out) const {
  out.u8(resolution).u8(rate).u8(encodeType).u8(quality).u32(lBitStream).u32(hBitStream);
}

_encode_info _encode_info::decode(std::span<const uint8_t> record) {
  // Padding to the full 12 bytes first lets the sequential reads run on a short record.
  const auto bytes = device::DeviceText::zeroFilled<kWireSize>(record);
  device::LittleEndian::Reader in(bytes);
  _encode_info info;
  info.resolution = in.u8();
  info.rate = in.u8();
  info.encodeType = in.u8();
  info.quality = in.u8();
  info.lBitStream = in.u32();
  info.hBitStream = in.u32();
  return info;
}

}  // namespace configure
