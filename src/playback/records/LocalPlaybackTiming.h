#pragma once

#include <cstddef>
#include <cstdint>

namespace playback {

// How fast the local playback reads a clip: one unit a tick, as many ticks a
// second as the clip has frames, or as fast as the timer goes for clips of 25
// frames a second and more (the tile then paces them by their timestamps).
struct LocalPlaybackTiming {
  static constexpr uint32_t kFastTicks = 3000;

  uint32_t framesPerSecond = 1;  // of the clip: samples over whole seconds (at least 1 s)
  uint32_t ticksPerSecond = 1;
  double intervalSeconds = 1.0;
  int timerPeriodMs = 1000;  // the interval, at least 1 ms

  static LocalPlaybackTiming FromClip(uint32_t sampleCount, uint64_t durationMs);
  // Whether the tile may take the next frame: its queue holds less than
  // about one second of frames and less than half its byte bound.
  bool MayHandFrame(size_t queuedFrames, size_t queuedBytes, size_t queueByteBound) const;
};

}  // namespace playback
