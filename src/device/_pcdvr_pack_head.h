#pragma once

#include "device/codec/LittleEndian.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace device {

// The 16-byte head of every packet on the PC-DVR command and data links:
// the tag "KWZB", the command (on the data link's incoming packets the media
// type), the payload length and a parameter (a channel for some commands).
struct _pcdvr_pack_head {
  static constexpr size_t kSize = 16;
  static constexpr uint32_t kTag = 0x425A574B;  // "KWZB"

  uint32_t tag = kTag;
  uint32_t command = 0;
  uint32_t length = 0;
  uint32_t parameter = 0;

  // Nothing when fewer than 16 bytes are given.
  static std::optional<_pcdvr_pack_head> decode(std::span<const uint8_t> bytes);
  // A whole packet: the head for the command and parameter, then the payload.
  static std::vector<uint8_t> packet(uint32_t command, uint32_t parameter, std::span<const uint8_t> payload);
  // The size of the complete packet at the start of bytes, or 0 when the
  // bytes do not begin with one (too short, another tag, cut off).
  static size_t wholePacketAt(std::span<const uint8_t> bytes);
};

}  // namespace device
