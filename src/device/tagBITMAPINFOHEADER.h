#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "device/codec/LittleEndian.h"

namespace device {

// The video format descriptor a device sends before a channel's first frame:
// 40 bytes, little-endian.
struct tagBITMAPINFOHEADER {
  static constexpr size_t kWireSize = 40;

  uint32_t biSize = 0;
  int32_t biWidth = 0;
  int32_t biHeight = 0;
  uint16_t biPlanes = 0;
  uint16_t biBitCount = 0;
  uint32_t biCompression = 0;
  uint32_t biSizeImage = 0;
  int32_t biXPelsPerMeter = 0;
  int32_t biYPelsPerMeter = 0;
  uint32_t biClrUsed = 0;
  uint32_t biClrImportant = 0;

  void encode(LittleEndian::Writer& out) const;
  std::vector<uint8_t> encode() const;
  // Reads 40 bytes; nothing when fewer remain.
  static std::optional<tagBITMAPINFOHEADER> decode(LittleEndian::Reader& in);
  static std::optional<tagBITMAPINFOHEADER> decode(std::span<const uint8_t> bytes);

  bool operator==(const tagBITMAPINFOHEADER&) const = default;
};

}  // namespace device
