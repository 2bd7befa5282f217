#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace device {

// Rebuilds a packet that the device split into "PACK" pieces. A piece packet
// holds, behind its 24-byte head, the piece count (offset 16, taken from
// piece 1), the piece number from 1 (offset 24), the piece length (offset 28)
// and the piece bytes (offset 36). The pieces joined in order form the
// unsplit packet without its first 8 bytes. Pieces are joined only in order:
// a skipped or repeated piece number, or a piece count of 0, drops the frame
// (and the pieces up to the next piece 1).
class PackAssembler {
 public:
  static constexpr size_t kCapacity = 1012000;
  static constexpr size_t kPieceHead = 36;

  enum class Result { Pending, Complete, Dropped };

  explicit PackAssembler(size_t capacity = kCapacity);

  // Takes one whole piece packet. Complete: rebuilt() holds the packet until
  // the next call. Dropped: the piece (or the frame it belongs to) was
  // malformed and is discarded; the pieces up to the next piece 1 are too.
  Result addPiece(std::span<const uint8_t> packet);
  std::span<const uint8_t> rebuilt() const { return {m_buffer.get(), m_size}; }
  void reset();

 private:
  Result drop();

  // Not filled in advance: only the bytes up to m_size are ever read, and a
  // session made costs no writing of a megabyte (64 made at the start).
  std::unique_ptr<uint8_t[]> m_buffer;
  size_t m_capacity = 0;
  size_t m_size = 0;
  uint32_t m_iPackTotalIndex = 0;
  // The piece number due next (0: none, a piece 1 must come first).
  uint32_t m_next = 0;
  bool m_complete = false;
  bool m_discarding = false;
};

}  // namespace device
