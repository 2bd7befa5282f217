#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace configure {

class PtzLists;

// The save block of the PTZ advanced page: for n channels the n preset items
// 0xF800 + c and the n cruise items 0xF840 + c, every channel's presets and
// cruises as the lists hold them. Each channel's cruises are numbered by
// their place in its list (0, 1, ...), their points follow the k heads, and
// each head carries the offset of its points as written. A channel whose
// presets or cruises do not fit the 16-bit lengths of an item head spoils
// the block: nothing is given, and nothing half-made can be sent.
class PtzAdvancedSave {
 public:
  static constexpr int kPresetItem = 0xF800;
  static constexpr int kCruiseItem = 0xF840;

  static std::optional<std::vector<uint8_t>> block(PtzLists& lists, long channelCount);
};

}  // namespace configure
