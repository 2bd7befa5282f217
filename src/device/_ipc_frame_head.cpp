/*
 * Converts the IP-camera frame head between bytes and struct, both directions using the same fixed
 * offsets.
 */
#include "device/_ipc_frame_head.h"

namespace device {

std::optional<_ipc_frame_head> _ipc_frame_head::decode(std::span<const uint8_t> bytes) {
  if (bytes.size() < kSize) return std::nullopt;
  _ipc_frame_head head;
  head.media = bytes[0];
  head.stream = bytes[1];
  head.keyFrame = bytes[3];
  LittleEndian::readU32(bytes, 4, head.frameIndex);
  LittleEndian::readU32(bytes, 8, head.width);
  LittleEndian::readU32(bytes, 12, head.height);
  LittleEndian::readU64(bytes, 16, head.timeStamp);
  LittleEndian::readU32(bytes, 32, head.audioLength);
  return head;
}

void _ipc_frame_head::encode(LittleEndian::Writer& out) const {
  // Byte 2 goes out as 0 and decode skips it; the 8 zeros put audioLength at 32.
  out.u8(media).u8(stream).u8(0).u8(keyFrame);
  out.u32(frameIndex).u32(width).u32(height).u64(timeStamp).zeros(8).u32(audioLength).zeros(4);
}

}  // namespace device
