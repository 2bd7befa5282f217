#pragma once

#include <cstdint>

namespace media {

// The longest timestamp step between two frames of a stream that is still a
// frame interval. A longer one is a break (a device clock that was set, an
// outage): live pacing does not wait for it, and a recording does not let a
// picture last it.
inline constexpr int64_t kLongestFrameStepMicros = 1'499'999;

}  // namespace media
