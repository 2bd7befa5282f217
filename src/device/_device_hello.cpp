/*
 * Copies a device's greeting into a value of its own, so the numbers can be read by offset after
 * the receive buffer is gone.
 */
#include "device/_device_hello.h"

#include "device/codec/LittleEndian.h"

#include <algorithm>

namespace device {

std::optional<_device_hello> _device_hello::decode(std::span<const uint8_t> data) {
  if (data.size() < kSize) return std::nullopt;
  _device_hello hello;
  std::copy_n(data.begin(), kSize, hello.bytes.begin());
  return hello;
}

uint32_t _device_hello::u32At(size_t offset) const {
  uint32_t value = 0;
  LittleEndian::readU32(bytes, offset, value);
  return value;
}

}  // namespace device
