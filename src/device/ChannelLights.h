#pragma once

#include <cstdint>

namespace device {

// The selectors of GetChannelState (ServerBase, ConnectAtom); any other
// selector (4 among them) answers 0.
namespace ChannelState {
enum : int {
  kVideoLoss = 0,
  kMotion = 1,
  kSensor = 2,
  kAlarmOut = 3,  // set by the PC-DVR family only
  kScheduleRecord = 5,
  kManualRecord = 6,
  kSensorRecord = 7,
  kMotionRecord = 8,
};
}  // namespace ChannelState

// What a session reports with OnUpdateChannelLight: its alarm masks as the
// state message left them, and its video channel count, so that the
// receiver announces rising bits without asking the session back.
struct ChannelLights {
  uint64_t videoLoss = 0;
  uint64_t motion = 0;
  uint64_t sensor = 0;
  int videoChannelCount = 0;
};

}  // namespace device
