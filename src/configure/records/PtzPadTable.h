#pragma once

#include <QString>

#include <cstdint>
#include <optional>

namespace configure {

// The PTZ pad of the configuration page's preview: the fifteen press-and-hold
// keys 1600 to 1614 (nine directions with stop in the middle, then focus,
// zoom and iris + and -) and the go-to-preset action 1615. A key sends its
// command with index 0 on press, the go-to-preset action the chosen preset;
// every release sends command 0 with index 0, unless no channel is chosen.
class PtzPadTable {
 public:
  static constexpr int32_t kFirstKey = 1600;
  static constexpr int32_t kLastKey = 1614;
  static constexpr int32_t kGotoPreset = 1615;

  struct Send {
    int32_t command = 0;
    int32_t index = 0;
    bool operator==(const Send&) const = default;
  };

  // The image of a key, empty for tags that have none.
  static QString image(int32_t tag);
  // What a press sends: unknown tags send command 0; the go-to-preset action
  // sends nothing without a chosen preset.
  static std::optional<Send> press(int32_t tag, std::optional<int32_t> preset = std::nullopt);
  // What a release sends on the channel (-1: none chosen, nothing sent).
  static std::optional<Send> release(int32_t channel);
};

}  // namespace configure
