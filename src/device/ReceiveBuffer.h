#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace device {

// The linear receive buffer of a session: received bytes are appended behind
// the write position and consumed from the read position; the unparsed bytes
// are moved to the front only when a chunk does not fit behind them.
class ReceiveBuffer {
 public:
  static constexpr size_t kCapacity = 2024000;

  explicit ReceiveBuffer(size_t capacity = kCapacity);

  // Appends a chunk; false (nothing changed) when the unparsed bytes and the
  // chunk together exceed the capacity: the stream has lost its framing.
  bool append(const uint8_t* data, size_t length);
  const uint8_t* data() const { return m_bytes.get() + m_read; }
  size_t size() const { return m_write - m_read; }
  size_t capacity() const { return m_capacity; }
  // Consumes n unparsed bytes (at most size()).
  void consume(size_t n);
  void clear();

 private:
  // Not filled in advance: only appended bytes are read, and a session made
  // costs no writing of two megabytes (64 made at the start).
  std::unique_ptr<uint8_t[]> m_bytes;
  size_t m_capacity = 0;
  size_t m_read = 0;
  size_t m_write = 0;
};

}  // namespace device
