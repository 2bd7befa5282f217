/*
 * Keeps the unparsed bytes as one contiguous run between m_read and m_write, so a parser can read
 * them straight through data().
 */
#include "device/ReceiveBuffer.h"

#include <algorithm>
#include <cstring>

namespace device {

ReceiveBuffer::ReceiveBuffer(size_t capacity)
    : m_bytes(std::make_unique_for_overwrite<uint8_t[]>(capacity)), m_capacity(capacity) {}

bool ReceiveBuffer::append(const uint8_t* data, size_t length) {
  if (length == 0) return true;
  if (!data || size() + length > m_capacity) return false;
  if (m_write + length > m_capacity) {
    // With capacity 100, read 60 and write 90, a chunk of 20 first moves 30 bytes down, so
    // pointers from data() go stale.
    std::memmove(m_bytes.get(), m_bytes.get() + m_read, size());
    m_write -= m_read;
    m_read = 0;
  }
  std::memcpy(m_bytes.get() + m_write, data, length);
  m_write += length;
  return true;
}

void ReceiveBuffer::consume(size_t n) {
  m_read += std::min(n, size());
  if (m_read == m_write) clear();
}

void ReceiveBuffer::clear() {
  m_read = 0;
  m_write = 0;
}

}  // namespace device
