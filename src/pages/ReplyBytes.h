#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

// The bytes of a device's reply as a page hook receives them (a pointer and
// a signed length): empty when there is no data or the length is not
// positive.
inline std::span<const uint8_t> replyBytes(const uint8_t* data, int length) {
  if (!data || length <= 0) return {};
  return {data, static_cast<size_t>(length)};
}
