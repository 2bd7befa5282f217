#pragma once

#include <cstdint>

namespace device {

// The channel value that marks talk requests and the device's talk audio, so
// the live page can tell talk audio from channel audio.
inline constexpr int32_t TalkChannel = 1234567;

}  // namespace device
