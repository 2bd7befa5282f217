#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace device {

// Rebuilds a media frame that a DVR2 recorder or an IP camera split into
// pieces. A piece packet is "1111", the length field 0xFFFFFFFF, the piece
// count (offset 12, taken from piece 1), the piece number from 1 (offset 20),
// the piece length P (offset 24) and, from offset 32, the P piece bytes. The
// first 16 bytes of piece 1 repeat the unsplit packet's command, parameters
// and data length and are skipped; the rest, joined in order, is the frame.
// Pieces are joined only in order: a skipped or repeated piece number, or a
// piece count of 0, drops the frame. The rebuild buffer grows with the
// frame, up to its capacity.
class SplitFrameAssembler {
 public:
  static constexpr size_t kCapacity = 1012000;
  static constexpr size_t kHeadSize = 32;
  static constexpr uint32_t kPieceLength = 0xFFFFFFFF;
  static constexpr size_t kSkippedLead = 16;

  enum class Result { Pending, Complete, Dropped };

  explicit SplitFrameAssembler(size_t capacity = kCapacity);

  // The piece length P announced by the head at the start of bytes (at
  // least 32 of them).
  static uint32_t pieceLength(std::span<const uint8_t> head);
  // Takes one whole piece packet (32 + P bytes). Complete: frame() holds the
  // rebuilt frame until the next call. Dropped: the piece, or the frame it
  // belongs to, was malformed and is discarded up to the next piece 1.
  Result addPiece(std::span<const uint8_t> packet);
  std::span<const uint8_t> frame() const { return {m_buffer.data(), m_buffer.size()}; }
  void reset();

 private:
  Result drop(const char* why);
  bool append(std::span<const uint8_t> bytes);

  std::vector<uint8_t> m_buffer;
  size_t m_capacity;
  uint32_t m_total = 0;
  // The piece number due next (0: none, a piece 1 must come first).
  uint32_t m_next = 0;
  bool m_complete = false;
  bool m_discarding = false;
};

}  // namespace device
