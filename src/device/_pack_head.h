#pragma once

#include "device/codec/LittleEndian.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace device {

// The 24-byte head at the start of every ROV3 packet (shared by the DVR2 and
// IP-camera protocols): "1111", the length after the first 8 bytes, the
// command, two parameters (0 when sent) and the data length.
struct _pack_head {
  static constexpr size_t kSize = 24;
  // The bytes the length field does not count.
  static constexpr size_t kLeadSize = 8;
  static constexpr uint32_t kFlag = 0x31313131;  // "1111"
  static constexpr uint32_t kPackCommand = 0x4B434150;  // "PACK"

  uint32_t flag = kFlag;
  uint32_t length = 0;
  uint32_t command = 0;
  uint32_t param1 = 0;
  uint32_t param2 = 0;
  uint32_t dataLength = 0;

  // Nothing when fewer than 24 bytes are given.
  static std::optional<_pack_head> decode(std::span<const uint8_t> bytes);
  void encode(LittleEndian::Writer& out) const;
  // A whole packet: the head for the command, then the data.
  static std::vector<uint8_t> packet(uint32_t command, std::span<const uint8_t> data = {});
  // The 8-byte heartbeat: "1111" and a length of 0.
  static std::vector<uint8_t> heartbeat();
};

}  // namespace device
