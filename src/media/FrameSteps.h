#pragma once

#include <cstdint>

namespace media {

// The longest timestamp step between two frames of a stream that is still a
// frame interval. A longer one is a break (a device clock that was set, an
// outage): live pacing does not wait for it, and a recording does not let a
// picture last it.
inline constexpr int64_t kLongestFrameStepMicros = 1'499'999;

// The shortest timestamp step between two frames that is still a frame
// interval. Cameras stream at most 60 frames a second (16.7 ms); a step
// under 5 ms is no picture's duration but a clock that counts in a coarser
// unit than it says (milliseconds in a microsecond field step by a few units
// a frame, most of them 0), and a recording does not let a picture last it.
inline constexpr int64_t kShortestFrameStepMicros = 5'000;

}  // namespace media
