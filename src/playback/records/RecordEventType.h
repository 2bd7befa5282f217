#pragma once

#include <cstdint>

namespace playback {

// Why a recording was made: the type bits of an event search result.
enum RecordEventType : uint32_t {
  kRecordEventManual = 0x1,
  kRecordEventSchedule = 0x2,
  kRecordEventMotion = 0x4,
  kRecordEventSensor = 0x8,
};

}  // namespace playback
