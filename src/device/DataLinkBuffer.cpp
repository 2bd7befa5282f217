/*
 * Keeps unparsed bytes contiguous: consume moves only a read offset, and the next append erases
 * what lies before it.
 */
#include "device/DataLinkBuffer.h"

#include <algorithm>

namespace device {

bool DataLinkBuffer::append(const uint8_t* data, size_t length) {
  if (length == 0) return true;
  // The size never exceeds the capacity, so this subtraction cannot wrap as a sum could.
  if (!data || length > m_capacity - size()) return false;
  if (m_read > 0) {
    m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(m_read));
    m_read = 0;
  }
  m_bytes.insert(m_bytes.end(), data, data + length);
  return true;
}

void DataLinkBuffer::consume(size_t n) {
  m_read += std::min(n, size());
  if (m_read == m_bytes.size()) clear();
}

void DataLinkBuffer::clear() {
  m_bytes.clear();
  m_read = 0;
}

}  // namespace device
