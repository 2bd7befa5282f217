/*
 * Converts the head of a media frame between its little-endian bytes and the struct, both
 * directions using the same fixed offsets.
 */
#include "device/_frame_head.h"

namespace device {

std::optional<_frame_head> _frame_head::decode(std::span<const uint8_t> bytes) {
  if (bytes.size() < kSize) return std::nullopt;
  _frame_head head;
  LittleEndian::readU32(bytes, 0, head.keyFrame);
  LittleEndian::readU32(bytes, 4, head.frameType);
  LittleEndian::readU32(bytes, 8, head.payloadLength);
  LittleEndian::readU32(bytes, 24, head.channel);
  LittleEndian::readU32(bytes, 32, head.frameIndex);
  LittleEndian::readU64(bytes, 44, head.timeStamp);
  return head;
}

void _frame_head::encode(LittleEndian::Writer& out) const {
  // The zero runs keep the offsets decode reads: channel at 24, frameIndex at 32, timeStamp at 44.
  out.u32(keyFrame).u32(frameType).u32(payloadLength).zeros(12);
  out.u32(channel).zeros(4).u32(frameIndex).zeros(8).u64(timeStamp).zeros(8);
}

}  // namespace device
