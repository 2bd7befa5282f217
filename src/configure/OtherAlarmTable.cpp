/*
 * Lays out one row per alarm type, each with a button that passes itself to the host when clicked,
 * and makes the save result straight from the host's buffers. The table holds no alarm values of
 * its own, only the buttons, which ItemControls ties to the items they stand for.
 */
#include "configure/OtherAlarmTable.h"

#include "configure/AlarmSubPageHost.h"
#include "configure/AlarmTable.h"
#include "ui/GlobalFunctions.h"

using configure::AlarmSaveBlocks;

namespace {
const char* const kRowKeys[OtherAlarmTable::kTypes] = {
    "Configure_Alarm_OtherA_Type_Disk", "Configure_Alarm_OtherA_Type_IP", "Configure_Alarm_OtherA_Type_Net",
    "Configure_Alarm_OtherA_Type_DiskWarning"};
}  // namespace

BaseNSLable* OtherAlarmTable::Setup(QWidget* content) {
  const int types = m_host.buffers().otherTypes();
  const AlarmTable t = AlarmTable::Build(content, "Configure_Alarm_UI_OtherAlarm",
                                         {{"Configure_Alarm_OtherA_Type", 0.4}, {"Configure_Alarm_OtherA_Trigger", 0.6}},
                                         types, 0, false);
  if (!t.grid.valid()) return t.title;
  // The second bound keeps a larger count from the buffers out of kRowKeys and m_buttons.
  for (int type = 0; type < types && type < kTypes; ++type) {
    t.RowLabel(type, GlobalFunctions::GetLocalString(kRowKeys[type]));
    m_buttons[static_cast<size_t>(type)] = t.Button(1, type, "Configure_Alarm_OtherA_Set", type, this,
                                                    [this](BaseNSButton* b) { m_host.InitOtherAlarmTrigger(b); });
  }
  return t.title;
}

AlarmTable::ItemControls OtherAlarmTable::ItemControls() const {
  using B = configure::AlarmPageBuffers;
  AlarmTable::ItemControls out;
  for (int type = 0; type < kTypes; ++type) {
    // Each type owns three items in a row: type 2 takes kOtherFirst + 6 to + 8.
    const int first = B::kOtherFirst + 3 * type;
    AlarmTable::Shows(out, {first, first + 1, first + 2}, m_buttons[static_cast<size_t>(type)]);
  }
  // The disk shortage's dialog shows the size it warns at.
  AlarmTable::Shows(out, {B::kDiskSize}, m_buttons[0]);
  return out;
}

AlarmSaveBlocks::Result OtherAlarmTable::Save() const { return AlarmSaveBlocks::other(m_host.buffers()); }
