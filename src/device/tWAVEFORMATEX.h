#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "device/codec/LittleEndian.h"

namespace device {

// The audio format descriptor a device sends before a channel's audio:
// 18 bytes on the wire, little-endian; the sessions keep a 20-byte copy
// (two trailing pad bytes).
struct tWAVEFORMATEX {
  static constexpr size_t kWireSize = 18;
  static constexpr size_t kStoredSize = 20;

  // Format tags.
  static constexpr uint16_t kTagPcm = 0x01;
  static constexpr uint16_t kTagALaw = 0x06;
  static constexpr uint16_t kTagImaAdpcm = 0x11;
  static constexpr uint16_t kTagG726 = 0x45;

  uint16_t wFormatTag = 0;
  uint16_t nChannels = 0;
  uint32_t nSamplesPerSec = 0;
  uint32_t nAvgBytesPerSec = 0;
  uint16_t nBlockAlign = 0;
  uint16_t wBitsPerSample = 0;
  uint16_t cbSize = 0;

  // Writes the 18 bytes, then zeros up to size (kStoredSize for the padded copy).
  void encode(LittleEndian::Writer& out, size_t size = kWireSize) const;
  std::vector<uint8_t> encode(size_t size = kWireSize) const;
  // Reads the 18 bytes (pad bytes, if any, are left to the caller); nothing
  // when fewer remain.
  static std::optional<tWAVEFORMATEX> decode(LittleEndian::Reader& in);
  static std::optional<tWAVEFORMATEX> decode(std::span<const uint8_t> bytes);

  bool operator==(const tWAVEFORMATEX&) const = default;
};

}  // namespace device
