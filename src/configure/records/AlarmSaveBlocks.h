#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "configure/records/AlarmPageBuffers.h"

namespace configure {

// The save blocks of the alarm page's sub-pages, built from the page's
// buffers and what the table rows show. Counts come clamped (AlarmCounts);
// a row the caller did not give is read from the buffers.
class AlarmSaveBlocks {
 public:
  struct MotionRow {
    bool enable = false;
    int32_t hold = 0;
  };
  struct SensorRow {
    bool enable = false;
    int32_t type = 0;
    QString name;
    int32_t hold = 0;
  };
  struct OutRow {
    QString name;
    int32_t hold = 0;
  };
  struct BuzzerSetting {
    bool enable = false;
    int32_t hold = 0;
  };

  enum class Fault {
    None,
    SensorNameNil,  // a sensor row has an empty name: nothing is sent
    OutNameNil,     // an output has an empty name: nothing is sent
    NoSchedule,     // no reply of the schedule item is held: nothing is sent
    NotBuilt,       // the block could not be made (a schedule reply that lacked records)
  };
  struct Result {
    std::optional<std::vector<uint8_t>> block;
    Fault fault = Fault::None;
  };

  // Enable and hold per channel from the rows, or from the choose-all row
  // for every channel; areas, triggers and (not on an NVR) PTZ actions from
  // the buffers: 84 + 688 n + 8 n^2 bytes, 76 + 688 n on an NVR.
  static Result motion(const AlarmPageBuffers& buffers, const AlarmCounts& counts, std::span<const MotionRow> rows,
                       const MotionRow& all, bool chooseAll);
  // Enable, type and hold per sensor from the rows or the choose-all row,
  // names always from the rows; triggers and (not on an NVR) n x s PTZ
  // actions from the buffers: 92 + 80 s + 8 n s bytes, 84 + 80 s on an NVR.
  static Result sensor(const AlarmPageBuffers& buffers, const AlarmCounts& counts, std::span<const SensorRow> rows,
                       const SensorRow& all, bool chooseAll);
  // The triggers of every channel: 52 + 24 n + 8 n^2 bytes.
  static Result videoLoss(const AlarmPageBuffers& buffers, const AlarmCounts& counts);
  // The disk threshold and the triggers of the three other alarms, or four
  // with disk warning: 144 or 184 bytes.
  static Result other(const AlarmPageBuffers& buffers);
  // The buzzer and every output's name and hold: 52 + 40 m bytes.
  static Result outputs(const AlarmCounts& counts, const BuzzerSetting& buzzer, std::span<const OutRow> rows,
                        const AlarmPageBuffers& buffers);
  // The held schedule records of the item: 20 + 1344 x sources bytes.
  static Result schedule(const AlarmPageBuffers& buffers, const AlarmCounts& counts, int itemId);
};

}  // namespace configure
