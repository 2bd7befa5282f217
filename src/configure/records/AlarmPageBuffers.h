#pragma once

#include <QList>
#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

#include "configure/records/AlarmTriggerArrays.h"
#include "configure/records/ScheduleHeldCopy.h"
#include "configure/records/_motion_detect_info.h"

namespace configure {

// The counts the alarm page works with, read again at each use: video
// channels n, sensors s, alarm outputs m, each taken as 0 to 32 (the
// buffers have 32 slots), and whether the recorder is an NVR.
struct AlarmCounts {
  static constexpr int kMax = 32;
  int n = 0;
  int s = 0;
  int m = 0;
  bool nvr = false;

  static AlarmCounts clamped(long channels, long sensors, long outputs, bool nvr);
  // The number of schedule records of a schedule item (1284, 1285, 1286).
  int scheduleSources(int itemId) const;
};

// The alarm page's copy of the recorder's alarm items: the motion, sensor,
// video-loss and other-alarm settings, the trigger arrays those sub-pages
// share, the buzzer and output settings and the last schedule reply.
// take() copies one reply item, always within its payload and within the
// slots here: 32 per array, 1,024 PTZ entries, one element for the single
// items; a reply shorter than one element leaves the buffer as it was.
struct AlarmPageBuffers : AlarmTriggerArrays {
  static constexpr size_t kSlots = 32;
  static constexpr size_t kNameWidth = 36;

  enum Item : int {
    kDiskSize = 283,
    kSensorSchedule = 1284,
    kOutSchedule = 1285,
    kMotionSchedule = 1286,
    kBuzzerEnable = 1793,
    kBuzzerTime = 1794,
    kOutName = 1795,
    kOutHold = 1796,
    kSensorEnable = 2049,
    kSensorType = 2050,
    kSensorName = 2051,
    kSensorHold = 2052,
    kSensorBuzz = 2053,
    kSensorOutput = 2054,
    kSensorRecord = 2055,
    kSensorBigview = 2056,
    kSensorEmail = 2057,
    kSensorPtz = 2061,
    kSensorAskOnly = 2062,
    kMotionEnable = 2305,
    kMotionArea = 2306,
    kMotionHold = 2307,
    kMotionOutput = 2308,
    kMotionRecord = 2309,
    kMotionBigview = 2310,
    kMotionEmail = 2311,
    kMotionPtz = 2313,
    kMotionBuzz = 2316,
    kMotionAskOnly = 2317,
    kLossOutput = 2561,
    kLossBigview = 2563,
    kLossEmail = 2564,
    kLossPtz = 2566,
    kLossBuzz = 2569,
    kLossAskOnly = 2570,
    kOtherFirst = 3841,      // 3841 + 3t buzzer, + 1 outputs, + 2 e-mail
    kDiskWarningFirst = 3850,
    kOtherLast = 3852,
  };
  // Other-alarm types: disk shortage, IP conflict, network down, disk warning.
  static constexpr int kOtherTypes = 4;

  // The items a sub-page (16 to 23) asks, in order; empty for any other tag.
  // A normal query of the other alarms forgets whether the recorder has the
  // disk-warning alarm (its answer tells again); a defaults query asks the
  // disk-warning items only of a recorder that has it.
  QList<int> queryList(int subPage, bool defaults);
  // The other-alarm types shown and saved: 3, or 4 with disk warning.
  int otherTypes() const { return m_bSupportDiskWarning ? kOtherTypes : kOtherTypes - 1; }

  // Copies one reply item. True when the id is one of the page's (the items
  // only asked are taken and dropped).
  bool take(int itemId, std::span<const uint8_t> payload, const AlarmCounts& counts);

  std::array<int32_t, kSlots> m_lMotionEnable{};
  std::array<int32_t, kSlots> m_lMotionHoldTime{};
  int32_t m_lTriggerDiskSize = 0;
  std::array<QString, kSlots> m_lAlarmOutName;
  std::array<int32_t, kSlots> m_lAlarmOutHoldTime{};
  int32_t m_lBuzzerEnable = 0;
  int32_t m_lBuzzerHoldTime = 0;
  std::array<int32_t, kSlots> m_lSensorEnable{};
  std::array<int32_t, kSlots> m_lSensorHoldTime{};
  std::array<QString, kSlots> m_lSensorName;
  std::array<int32_t, kSlots> m_lSensorType{};
  std::array<_motion_detect_info, kSlots> m_lAlarmArea{};
  // The last schedule reply, as many records as its item has sources.
  ScheduleHeldCopy m_schedule;
  // The item of the last schedule reply (even one without bytes), 0 before
  // any: a save sends only the records of its own item.
  int m_iScheduleItem = 0;
  bool m_bSupportDiskWarning = false;
};

}  // namespace configure
