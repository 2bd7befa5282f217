/*
 * Maps the numbers of tree entries to their group, first sub-page, visibility on an NVR, title key
 * and image name. It works by ranges of tags and by a table indexed with the tag, and keeps no
 * state. The enum's order is therefore part of the logic: a new or moved tag needs the table, the
 * ranges in groupOf() and the header's limits changed along with it.
 */
#include "configure/records/ConfigPageTag.h"

#include <array>

namespace configure {

namespace {
struct TagText {
  const char* title;
  const char* image;
};

// The row number is the tag. Row 0 only fills the place before the first tag, which makes 28 rows
// for 27 tags. A row left out would still compile, but would shift the later texts and leave null
// pointers at the end.
constexpr std::array<TagText, 28> kTexts = {{
    {"", ""},
    {"Configure_UI_Item_Local", "cfg_localset.png"},
    {"Configure_UI_Item_Basic", "cfg_basic.png"},
    {"Configure_UI_Item_Live", "cfg_live.png"},
    {"Configure_UI_Item_Record", "cfg_record.png"},
    {"Configure_UI_Item_Schedule", "cfg_schedule.png"},
    {"Configure_UI_Item_Alarm", "cfg_alarm.png"},
    {"Configure_UI_Item_Network", "cfg_network.png"},
    {"Configure_UI_Item_PTZ", "cfg_ptz.png"},
    {"Configure_UI_Item_User", "cfg_user.png"},
    {"Configure_Record_UI_MasterSteam", "cfg_record_masterstream"},
    {"Configure_Record_UI_RecordBasic", "cfg_record_basic"},
    {"Configure_Record_UI_OSD", "cfg_record_osd"},
    {"Configure_Schedule_UI_Schedule", "cfg_schedule_schedule"},
    {"Configure_Schedule_UI_Motion", "cfg_schedule_motion"},
    {"Configure_Schedule_UI_Sensor", "cfg_schedule_sensor"},
    {"Configure_Alarm_UI_Motion", "cfg_schedule_motion"},
    {"Configure_Alarm_UI_MotionSchedule", "cfg_alarm_sensor_schedule"},
    {"Configure_Alarm_UI_Sensor", "cfg_schedule_sensor"},
    {"Configure_Alarm_UI_SensorSchedule", "cfg_alarm_motion_schedule"},
    {"Configure_Alarm_UI_VideoLoss", "cfg_alarm_videoloss"},
    {"Configure_Alarm_UI_OtherAlarm", "cfg_alarm_other"},
    {"Configure_Alarm_UI_AlarmOut", "cfg_alarm_alarmout"},
    {"Configure_Alarm_UI_AlarmOutSchedule", "cfg_alarm_alarmout_schedule"},
    {"Configure_Network_UI_SubStream", "cfg_network_substream"},
    {"Configure_Network_UI_Email", "cfg_network_email"},
    {"Configure_PTZ_SerialPort", "cfg_ptz_serialport"},
    {"Configure_PTZ_Advanced", "cfg_ptz_advance"},
}};

// Gives null outside the tag range, 0 included, which keeps the table index in bounds.
const TagText* tagTextOf(int tag) {
  if (tag < ConfigPageTag::kFirst || tag > ConfigPageTag::kLast) return nullptr;
  return &kTexts[static_cast<size_t>(tag)];
}
}  // namespace

// Local, Basic, Live and User have no sub-entries and give 0. AlarmSensorSchedule (19) lies
// between 16 and 23 and so gives Alarm.
int ConfigPageTag::groupOf(int tag) {
  if (isGroup(tag)) return tag;
  if (tag >= RecordMasterStream && tag <= RecordOSD) return Record;
  if (tag >= ScheduleRecord && tag <= ScheduleSensor) return Schedule;
  if (tag >= AlarmMotion && tag <= AlarmOutSchedule) return Alarm;
  if (tag >= NetworkSubStream && tag <= NetworkEmail) return Network;
  if (tag >= PtzSerialPort && tag <= PtzAdvanced) return PTZ;
  return 0;
}

// The NVR choices must agree with hiddenOnNvr(), or a group would open on an entry its tree does
// not show.
int ConfigPageTag::firstSubPage(int tag, bool nvr) {
  switch (tag) {
    case Record: return nvr ? RecordBasic : RecordMasterStream;
    case Schedule: return ScheduleRecord;
    case Alarm: return AlarmMotion;
    case Network: return nvr ? NetworkEmail : NetworkSubStream;
    case PTZ: return PtzSerialPort;
    default: return tag;
  }
}

bool ConfigPageTag::hiddenOnNvr(int tag) {
  // The group test covers the PTZ group and both of its sub-entries, as groupOf() returns a
  // group's own tag unchanged.
  return tag == RecordMasterStream || tag == AlarmVideoLoss || tag == NetworkSubStream || groupOf(tag) == PTZ;
}

QString ConfigPageTag::titleKey(int tag) {
  const TagText* text = tagTextOf(tag);
  return text ? QString::fromLatin1(text->title) : QString();
}

QString ConfigPageTag::imageName(int tag) {
  const TagText* text = tagTextOf(tag);
  return text ? QString::fromLatin1(text->image) : QString();
}

}  // namespace configure
