#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "device/codec/LittleEndian.h"

namespace configure {

// The encoding of one channel's stream, 12 bytes: one resolution bit, the
// frame rate, the encode type (1 VBR, 2 CBR), the quality (1 to 6), a word
// always written 0 and the maximum bit rate in kbps.
struct _encode_info {
  static constexpr size_t kWireSize = 12;

  uint8_t resolution = 0;
  uint8_t rate = 0;
  uint8_t encodeType = 0;
  uint8_t quality = 0;
  uint32_t lBitStream = 0;
  uint32_t hBitStream = 0;

  void encode(device::LittleEndian::Writer& out) const;
  // A record of 12 bytes (missing bytes read as 0).
  static _encode_info decode(std::span<const uint8_t> record);

  bool operator==(const _encode_info&) const = default;
};

}  // namespace configure
