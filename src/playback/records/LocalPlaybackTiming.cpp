/*
 * Derives the tick rate from a clip's average frame rate and limits how far the tile's queue
 * fills.
 */
#include "playback/records/LocalPlaybackTiming.h"

#include <algorithm>

namespace playback {

LocalPlaybackTiming LocalPlaybackTiming::FromClip(uint32_t sampleCount, uint64_t durationMs) {
  LocalPlaybackTiming timing;
  // A clip under one second counts as one, which also keeps the division below from dividing by
  // zero.
  const uint64_t seconds = durationMs < 1000 ? 1 : durationMs / 1000;
  timing.framesPerSecond = std::max<uint32_t>(1, static_cast<uint32_t>(sampleCount / seconds));
  timing.ticksPerSecond = timing.framesPerSecond <= 24 ? timing.framesPerSecond : kFastTicks;
  timing.intervalSeconds = 1.0 / timing.ticksPerSecond;
  // At 3000 ticks the whole-number division gives 0, raised here to 1 ms.
  timing.timerPeriodMs = std::max(1, static_cast<int>(1000 / timing.ticksPerSecond));
  return timing;
}

bool LocalPlaybackTiming::MayHandFrame(size_t queuedFrames, size_t queuedBytes, size_t queueByteBound) const {
  return queuedFrames < framesPerSecond && queuedBytes < queueByteBound / 2;
}

}  // namespace playback
