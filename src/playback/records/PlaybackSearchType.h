#pragma once

#include <cstdint>

namespace playback {

// The kind of a device search, as the search command carries it.
enum PlaybackSearchType : int32_t {
  kPlaybackSearchTime = 1,
  kPlaybackSearchEvent = 2,
  kPlaybackSearchFile = 3,
};

// Device searches always ask for every kind of event.
constexpr int32_t kPlaybackSearchAllEvents = 15;

}  // namespace playback
