/*
 * Decides from the length field alone where the next unit ends, and consumes nothing itself. The
 * caller handles the unit, drops size bytes and asks again.
 */
#include "device/Dvr2StreamCutter.h"

#include "device/SplitFrameAssembler.h"
#include "device/_pack_head.h"
#include "device/codec/LittleEndian.h"

namespace device {

namespace {
// Capacity is tested first: a unit that can't fit would otherwise ask for more bytes for ever.
Dvr2StreamCutter::Unit unit(Dvr2StreamCutter::Kind kind, uint64_t total, size_t available, size_t capacity) {
  if (total > capacity) return {Dvr2StreamCutter::Kind::TooLong, 0};
  if (total > available) return {Dvr2StreamCutter::Kind::NeedMore, 0};
  return {kind, static_cast<size_t>(total)};
}
}  // namespace

Dvr2StreamCutter::Unit Dvr2StreamCutter::next(std::span<const uint8_t> bytes, size_t capacity) {
  uint32_t length = 0;
  if (!LittleEndian::readU32(bytes, 4, length)) return {};
  if (length != SplitFrameAssembler::kPieceLength) {
    // Widened before the sum, as 0xFFFFFFFE + 8 would wrap to 6 in 32 bits.
    return unit(Kind::Packet, uint64_t{length} + _pack_head::kLeadSize, bytes.size(), capacity);
  }
  if (bytes.size() < SplitFrameAssembler::kHeadSize) return {};
  const uint64_t total = uint64_t{SplitFrameAssembler::pieceLength(bytes)} + SplitFrameAssembler::kHeadSize;
  return unit(Kind::Piece, total, bytes.size(), capacity);
}

}  // namespace device
