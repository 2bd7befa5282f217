#pragma once

#include "device/codec/LittleEndian.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace device {

// The 40-byte head of every IP-camera media frame, followed by the payload.
struct _ipc_frame_head {
  static constexpr size_t kSize = 40;
  static constexpr uint8_t kMediaVideo = 0;
  static constexpr uint8_t kMediaAudio = 1;

  uint8_t media = 0;
  // 0 for the video stream that is shown.
  uint8_t stream = 0;
  uint8_t keyFrame = 0;
  uint32_t frameIndex = 0;
  uint32_t width = 0;
  uint32_t height = 0;
  uint64_t timeStamp = 0;
  uint32_t audioLength = 0;

  // Nothing when fewer than 40 bytes are given.
  static std::optional<_ipc_frame_head> decode(std::span<const uint8_t> bytes);
  // 40 bytes; the fields not named here are 0.
  void encode(LittleEndian::Writer& out) const;
};

}  // namespace device
