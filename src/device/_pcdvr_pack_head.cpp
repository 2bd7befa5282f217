/*
 * Builds packets with a 16-byte head and finds where a received one ends, using decode for the
 * head and then the tag and length.
 */
#include "device/_pcdvr_pack_head.h"

namespace device {

std::optional<_pcdvr_pack_head> _pcdvr_pack_head::decode(std::span<const uint8_t> bytes) {
  LittleEndian::Reader in(bytes);
  _pcdvr_pack_head head;
  head.tag = in.u32();
  head.command = in.u32();
  head.length = in.u32();
  head.parameter = in.u32();
  if (!in.ok()) return std::nullopt;
  return head;
}

std::vector<uint8_t> _pcdvr_pack_head::packet(uint32_t command, uint32_t parameter,
                                              std::span<const uint8_t> payload) {
  std::vector<uint8_t> bytes;
  bytes.reserve(kSize + payload.size());
  LittleEndian::Writer out(bytes);
  out.u32(kTag).u32(command).u32(static_cast<uint32_t>(payload.size())).u32(parameter);
  out.bytes(payload);
  return bytes;
}

size_t _pcdvr_pack_head::wholePacketAt(std::span<const uint8_t> bytes) {
  const auto head = decode(bytes);
  if (!head || head->tag != kTag) return 0;
  // Summed in 64 bits, so a length of 0xFFFFFFF8 cannot wrap to 8 and pass as complete. An empty
  // payload still gives 16, so 0 is free to mean no packet.
  const uint64_t total = uint64_t{head->length} + kSize;
  return total <= bytes.size() ? static_cast<size_t>(total) : 0;
}

}  // namespace device
