#pragma once

#include <QByteArray>

#include <cstdint>

namespace sim {

class SimConfigStore;

// The alarm items of a simulated recorder, as a real one reports them, each
// with factory values that differ from the current ones: per sensor the
// alarm settings and their actions (2049 to 2062), per channel the motion
// alarm with its detection grids (2305 to 2317) and the video-loss actions
// (2561 to 2570), the disk threshold (283) and the actions of the other
// alarms (3841 to 3852), the motion, sensor and output schedules (1284 to
// 1286) and the buzzer and alarm outputs (1793 to 1796). A recorder without
// the disk-warning alarm is the store with 3850 to 3852 in `omitted`.
// Items already in the store are kept.
class SimAlarmItems {
 public:
  static constexpr int kGridWidth = 22;
  static constexpr int kGridHeight = 18;
  static constexpr int kGridBytes = 640;
  static constexpr int kAreaSize = 648;
  // A byte behind the grid's last row that a client must carry unchanged.
  static constexpr int kTrailerOffset = 8 + 3 * kGridHeight;
  static constexpr uint8_t kTrailer = 0xA5;

  static void fill(SimConfigStore& store, int channels, int sensors, int alarmOutputs);

  // One 648-byte detection record of a 22 x 18 grid: its sensitivity, cells
  // of the pattern (every cell for a full grid), the two unused bits of
  // each row's last byte set and the trailer byte.
  static QByteArray area(uint32_t sensitivity, bool full, int channel);
  // One 8-byte PTZ action: go to a preset, run a cruise, or run the track.
  static QByteArray ptz(uint8_t preset, bool toPreset, uint8_t cruise, bool toCruise, bool toTrack);
};

}  // namespace sim
