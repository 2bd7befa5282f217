#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "configure/records/_osd_info.h"

namespace configure {

// The overlays of up to 32 channels: the time stamp (529) and the camera
// name (530), the positions the page keeps from its position dialog, and
// the save block.
class OsdRecords {
 public:
  static constexpr int kMax = 32;
  static constexpr int kTimestampItem = 529;
  static constexpr int kCameraItem = 530;

  bool take(int itemId, std::span<const uint8_t> payload);
  // A position for one channel (channel below channels) or, for channel ==
  // channels, every channel; bEnable is kept.
  void keepPosition(bool cameraName, int channel, long channels, int x, int y);
  // The block of 28 + 16 N bytes; bEnable of channel c is timestampOn[c]
  // and cameraOn[c] (missing entries 0).
  std::optional<std::vector<uint8_t>> saveBlock(long channels, const std::vector<bool>& timestampOn,
                                                const std::vector<bool>& cameraOn) const;

  std::array<_osd_info, kMax> m_TimestampOSD{};
  std::array<_osd_info, kMax> m_CameraOSD{};
};

}  // namespace configure
