#pragma once

#include <QList>
#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace configure {

// The channel names (item 513) and show-name flags (item 514) of at most 32
// channels: what a reply carried and the block a save sends.
class LiveSettings {
 public:
  static constexpr int kNames = 513;
  static constexpr int kShowNames = 514;
  static constexpr int kMaxChannels = 32;
  static constexpr size_t kNameWidth = 36;

  static QList<int> queryList() { return {kNames, kShowNames}; }

  // Whole elements only; elements beyond the 32 slots are dropped; a flag
  // is its element's lowest byte. False for another item.
  bool read(int item, std::span<const uint8_t> payload);

  // Names and flags of channels 0 to names.size() - 1 (at most 32): both
  // items of one element per channel; nothing when the sizes differ.
  static std::optional<std::vector<uint8_t>> saveBlock(const std::vector<QString>& names,
                                                       const std::vector<bool>& shown);

  std::array<QString, kMaxChannels> m_CameraName{};
  std::array<uint8_t, kMaxChannels> m_bShowCameraName{};
};

}  // namespace configure
