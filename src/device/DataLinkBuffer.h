#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace device {

// The receive buffer of a PC-DVR data link: like the session's, linear, with
// the unparsed bytes moved to the front when a chunk does not fit behind
// them, but it grows with what is pending instead of being reserved whole.
// A backlog that cannot take a new chunk within the capacity means the
// stream has lost its framing: the chunk is refused and the owner gives the
// link up (resuming at the chunk would parse from the middle of a packet).
class DataLinkBuffer {
 public:
  static constexpr size_t kCapacity = 2024000;

  explicit DataLinkBuffer(size_t capacity = kCapacity) : m_capacity(capacity) {}

  // False (nothing changed) when the unparsed bytes and the chunk together
  // exceed the capacity.
  bool append(const uint8_t* data, size_t length);
  const uint8_t* data() const { return m_bytes.data() + m_read; }
  size_t size() const { return m_bytes.size() - m_read; }
  size_t capacity() const { return m_capacity; }
  // Bytes reserved at the moment (for tests of the sizing).
  size_t reserved() const { return m_bytes.capacity(); }
  void consume(size_t n);
  void clear();

 private:
  std::vector<uint8_t> m_bytes;
  size_t m_read = 0;
  size_t m_capacity;
};

}  // namespace device
