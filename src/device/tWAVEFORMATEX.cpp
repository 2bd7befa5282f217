/*
 * Writes and reads the audio descriptor field by field, so the wire layout does not depend on the
 * struct's padding; encode and decode must keep the same field order.
 */
#include "device/tWAVEFORMATEX.h"

namespace device {

void tWAVEFORMATEX::encode(LittleEndian::Writer& out, size_t size) const {
  out.u16(wFormatTag).u16(nChannels).u32(nSamplesPerSec).u32(nAvgBytesPerSec);
  out.u16(nBlockAlign).u16(wBitsPerSample).u16(cbSize);
  // A size below 18 does not shorten the output.
  if (size > kWireSize) out.zeros(size - kWireSize);
}

std::vector<uint8_t> tWAVEFORMATEX::encode(size_t size) const {
  std::vector<uint8_t> bytes;
  LittleEndian::Writer out(bytes);
  encode(out, size);
  return bytes;
}

std::optional<tWAVEFORMATEX> tWAVEFORMATEX::decode(LittleEndian::Reader& in) {
  tWAVEFORMATEX f;
  f.wFormatTag = in.u16();
  f.nChannels = in.u16();
  f.nSamplesPerSec = in.u32();
  f.nAvgBytesPerSec = in.u32();
  f.nBlockAlign = in.u16();
  f.wBitsPerSample = in.u16();
  f.cbSize = in.u16();
  // One check covers the seven reads, because an overrun stays set.
  if (!in.ok()) return std::nullopt;
  return f;
}

std::optional<tWAVEFORMATEX> tWAVEFORMATEX::decode(std::span<const uint8_t> bytes) {
  LittleEndian::Reader in(bytes);
  return decode(in);
}

}  // namespace device
