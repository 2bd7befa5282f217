/*
 * Appends piece after piece to one fixed buffer and reports when the last one is in. A fault in
 * any piece goes through drop(), which empties the buffer and makes addPiece refuse pieces until a
 * piece 1 starts afresh.
 */
#include "device/PackAssembler.h"

#include "device/DeviceLog.h"
#include "device/codec/LittleEndian.h"

#include <cstring>

namespace device {

PackAssembler::PackAssembler(size_t capacity)
    : m_buffer(std::make_unique_for_overwrite<uint8_t[]>(capacity)), m_capacity(capacity) {}

void PackAssembler::reset() {
  m_size = 0;
  m_next = 0;
  m_complete = false;
}

PackAssembler::Result PackAssembler::drop() {
  reset();
  // Set apart from reset(), which leaves this flag as it is.
  m_discarding = true;
  return Result::Dropped;
}

PackAssembler::Result PackAssembler::addPiece(std::span<const uint8_t> packet) {
  // The finished packet stays readable through rebuilt() until this next call.
  if (m_complete) reset();
  uint32_t total = 0, number = 0, length = 0;
  // The size test also keeps the subtraction below from wrapping, as the reads need only 32 of the
  // 36 bytes.
  if (!LittleEndian::readU32(packet, 16, total) || !LittleEndian::readU32(packet, 24, number) ||
      !LittleEndian::readU32(packet, 28, length) || packet.size() < kPieceHead) {
    qCWarning(lcDeviceLink) << "piece packet too short:" << packet.size();
    return drop();
  }
  if (length > packet.size() - kPieceHead) {
    qCWarning(lcDeviceLink) << "piece length beyond its packet:" << length;
    return drop();
  }
  // A piece 1 starts over even in the middle of an unfinished frame.
  if (number == 1) {
    m_discarding = false;
    m_size = 0;
    if (total == 0) {
      qCWarning(lcDeviceLink) << "piece count of 0, frame dropped";
      return drop();
    }
    m_iPackTotalIndex = total;
    m_next = 1;
  }
  if (m_discarding) return Result::Dropped;
  if (number != m_next) {
    qCWarning(lcDeviceLink) << "piece" << number << "where" << m_next << "was due, frame dropped";
    return drop();
  }
  // m_size never exceeds m_capacity, so this form can't overflow as a sum could.
  if (length > m_capacity - m_size) {
    qCWarning(lcDeviceLink) << "pieces exceed the rebuild buffer, frame dropped";
    return drop();
  }
  if (length > 0) std::memcpy(m_buffer.get() + m_size, packet.data() + kPieceHead, length);
  m_size += length;
  ++m_next;
  if (number != m_iPackTotalIndex) return Result::Pending;
  m_complete = true;
  return Result::Complete;
}

}  // namespace device
