#pragma once

#include <QString>

namespace configure {

// The numbers of the configuration tree's entries, shared by the frame and
// every configuration page, with what the tree shows for each.
class ConfigPageTag {
 public:
  enum Tag : int {
    Local = 1,
    Basic = 2,
    Live = 3,
    Record = 4,
    Schedule = 5,
    Alarm = 6,
    Network = 7,
    PTZ = 8,
    User = 9,
    RecordMasterStream = 10,
    RecordBasic = 11,
    RecordOSD = 12,
    ScheduleRecord = 13,
    ScheduleMotion = 14,
    ScheduleSensor = 15,
    AlarmMotion = 16,
    AlarmMotionSchedule = 17,
    AlarmSensor = 18,
    AlarmSensorSchedule = 19,
    AlarmVideoLoss = 20,
    AlarmOther = 21,
    AlarmOut = 22,
    AlarmOutSchedule = 23,
    NetworkSubStream = 24,
    NetworkEmail = 25,
    PtzSerialPort = 26,
    PtzAdvanced = 27,
  };
  static constexpr int kFirst = Local;
  static constexpr int kLast = PtzAdvanced;

  static bool isGroup(int tag) { return tag >= Record && tag <= PTZ; }
  static bool isSubEntry(int tag) { return tag >= RecordMasterStream && tag <= PtzAdvanced; }
  // The group of a sub-entry, the tag itself for a group, 0 otherwise.
  static int groupOf(int tag);
  // The sub-page a group opens on (a page's setSelectedItem): NVRs have no
  // master stream or sub stream entry. Any other tag stays as it is.
  static int firstSubPage(int tag, bool nvr);
  // Left out of an NVR's tree.
  static bool hiddenOnNvr(int tag);

  static QString titleKey(int tag);
  static QString imageName(int tag);
};

}  // namespace configure
