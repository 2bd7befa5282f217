#pragma once

// Media values as a session would report them, for the tests.
#include "device/AudioFormat.h"
#include "device/tWAVEFORMATEX.h"

#include <cstdint>

namespace mediatest {

// A channel's audio format with only its average byte rate set.
inline device::AudioFormat ByteRateFormat(int channel, uint32_t averageBytesPerSecond) {
  device::tWAVEFORMATEX descriptor;
  descriptor.nAvgBytesPerSec = averageBytesPerSecond;
  return device::AudioFormat(channel, descriptor);
}

}  // namespace mediatest
