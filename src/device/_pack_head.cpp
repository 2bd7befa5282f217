/*
 * Parses and builds the head that leads each packet; a whole packet is an encoded head with the
 * data appended, a heartbeat just the first two fields.
 */
#include "device/_pack_head.h"

namespace device {

std::optional<_pack_head> _pack_head::decode(std::span<const uint8_t> bytes) {
  LittleEndian::Reader in(bytes);
  _pack_head head;
  head.flag = in.u32();
  head.length = in.u32();
  head.command = in.u32();
  head.param1 = in.u32();
  head.param2 = in.u32();
  head.dataLength = in.u32();
  // One check covers all six reads. The flag and lengths are returned as read, not compared with
  // anything.
  if (!in.ok()) return std::nullopt;
  return head;
}

void _pack_head::encode(LittleEndian::Writer& out) const {
  out.u32(flag).u32(length).u32(command).u32(param1).u32(param2).u32(dataLength);
}

std::vector<uint8_t> _pack_head::packet(uint32_t command, std::span<const uint8_t> data) {
  std::vector<uint8_t> bytes;
  bytes.reserve(kSize + data.size());
  LittleEndian::Writer out(bytes);
  _pack_head head;
  // With 10 data bytes, length is 24 - 8 + 10 = 26 and dataLength is 10.
  head.length = static_cast<uint32_t>(kSize - kLeadSize + data.size());
  head.command = command;
  head.dataLength = static_cast<uint32_t>(data.size());
  head.encode(out);
  out.bytes(data);
  return bytes;
}

std::vector<uint8_t> _pack_head::heartbeat() {
  std::vector<uint8_t> bytes;
  LittleEndian::Writer(bytes).u32(kFlag).u32(0);
  return bytes;
}

}  // namespace device
