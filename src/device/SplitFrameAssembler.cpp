/*
 * Joins numbered pieces into one buffer, tracking the number due next in m_next. Piece 1 can start
 * a frame at any time, even over a half-built one; later pieces are appended until their number
 * equals the total stored from piece 1. A failure empties the buffer.
 */
#include "device/SplitFrameAssembler.h"

#include "device/DeviceLog.h"
#include "device/codec/LittleEndian.h"

namespace device {

SplitFrameAssembler::SplitFrameAssembler(size_t capacity) : m_capacity(capacity) {}

uint32_t SplitFrameAssembler::pieceLength(std::span<const uint8_t> head) {
  uint32_t length = 0;
  LittleEndian::readU32(head, 24, length);
  return length;
}

void SplitFrameAssembler::reset() {
  m_buffer.clear();
  m_next = 0;
  m_complete = false;
}

SplitFrameAssembler::Result SplitFrameAssembler::drop(const char* why) {
  qCWarning(lcDeviceLink) << "split frame dropped:" << why;
  reset();
  // Set after reset(), which leaves this flag alone, so later pieces of the broken frame are
  // discarded quietly until a piece 1 clears it.
  m_discarding = true;
  return Result::Dropped;
}

bool SplitFrameAssembler::append(std::span<const uint8_t> bytes) {
  // The buffer never outgrows m_capacity, so this subtraction cannot wrap.
  if (bytes.size() > m_capacity - m_buffer.size()) return false;
  m_buffer.insert(m_buffer.end(), bytes.begin(), bytes.end());
  return true;
}

SplitFrameAssembler::Result SplitFrameAssembler::addPiece(std::span<const uint8_t> packet) {
  if (m_complete) reset();
  uint32_t total = 0, number = 0;
  LittleEndian::readU32(packet, 12, total);
  LittleEndian::readU32(packet, 20, number);
  const uint32_t length = pieceLength(packet);
  if (packet.size() < kHeadSize || length > packet.size() - kHeadSize) return drop("piece shorter than its head says");
  auto bytes = packet.subspan(kHeadSize, length);
  if (number == 1) {
    m_buffer.clear();
    m_discarding = false;
    if (total == 0) return drop("piece count of 0");
    if (bytes.size() < kSkippedLead) return drop("first piece without its packet head");
    m_total = total;
    m_next = 1;
    // With a length of 1016, piece 1 adds 1000 bytes to the frame.
    bytes = bytes.subspan(kSkippedLead);
  }
  if (m_discarding) return Result::Dropped;
  if (number != m_next) return drop("piece out of order");
  if (!append(bytes)) return drop("pieces exceed the rebuild buffer");
  ++m_next;
  if (number != m_total) return Result::Pending;
  m_complete = true;
  return Result::Complete;
}

}  // namespace device
