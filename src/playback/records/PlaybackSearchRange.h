#pragma once

#include <cstdint>

namespace playback {

// The range of a search: from the picked date and time of day to 23:59:59 of
// that day, both read as local time (TZ honoured), in seconds since 1970.
struct PlaybackSearchRange {
  int64_t begin = 0;
  int64_t end = 0;

  // A time of day that the local clock skips (the spring change) counts as
  // the instant the clock shows after the skip.
  static PlaybackSearchRange FromPicked(int year, int month, int day, int hour, int minute, int second);
  // The local time of one day as seconds since 1970.
  static int64_t LocalInstant(int year, int month, int day, int hour, int minute, int second);
};

}  // namespace playback
