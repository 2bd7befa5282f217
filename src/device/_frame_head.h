#pragma once

#include "device/codec/LittleEndian.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace device {

// The 60-byte head of every ROV3 and DVR2 media frame, followed by the payload.
struct _frame_head {
  static constexpr size_t kSize = 60;

  enum Type : uint32_t {
    kVideo = 1,
    kAudio = 2,
    kVideoFormat = 3,
    kAudioFormat = 4,
    kTalkAudio = 7,
    kTalkAudioFormat = 8,
  };

  uint32_t keyFrame = 0;
  uint32_t frameType = 0;
  uint32_t payloadLength = 0;
  uint32_t channel = 0;
  uint32_t frameIndex = 0;
  uint64_t timeStamp = 0;

  // Nothing when fewer than 60 bytes are given.
  static std::optional<_frame_head> decode(std::span<const uint8_t> bytes);
  // 60 bytes; the fields not named here are 0.
  void encode(LittleEndian::Writer& out) const;
};

}  // namespace device
