#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace device {

// The 64-byte greeting a device sends first after the connection opens.
struct _device_hello {
  static constexpr size_t kSize = 64;

  std::array<uint8_t, kSize> bytes{};

  // Nothing when fewer than 64 bytes are given.
  static std::optional<_device_hello> decode(std::span<const uint8_t> data);
  // The u32 at an offset of the greeting (0 outside it).
  uint32_t u32At(size_t offset) const;
  // The product type (offset 8).
  uint32_t productType() const { return u32At(8); }
};

}  // namespace device
