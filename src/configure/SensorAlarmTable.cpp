/*
 * Lays out the sensor alarm table, a row per sensor and a last row for all of them, and turns it
 * back into a save block. The host owns the buffers: Setup and Update read them into the controls,
 * and Save hands them on together with the rows it collects. Trigger buttons are passed to the
 * host, which deals with what a trigger does. The choose-all box decides through CheckBoxNotify
 * whether the sensor rows or the last row can be edited.
 */
#include "configure/SensorAlarmTable.h"

#include <algorithm>

#include "configure/AlarmSubPageHost.h"
#include "configure/AlarmTable.h"
#include "configure/ComboValue.h"
#include "configure/ConfigureFrameInterface.h"
#include "configure/records/DeviceCapabilities.h"
#include "ui/BaseView_UI.h"
#include "ui/ComboItem.h"
#include "ui/GlobalFunctions.h"

using configure::AlarmCounts;
using configure::AlarmSaveBlocks;

namespace {

ComboItemArray sensorTypeItems() {
  // NO is stored as 0 and NC as 1, the numbers that Setup and Update select by and Save reads
  // back.
  return {ComboItem::make(GlobalFunctions::GetLocalString("Configure_Alarm_Sensor_Type_NO"), 0, 0, 0),
          ComboItem::make(GlobalFunctions::GetLocalString("Configure_Alarm_Sensor_Type_NC"), 1, 1, 1)};
}

}  // namespace

BaseNSLable* SensorAlarmTable::Setup(QWidget* content) {
  const AlarmCounts k = m_host.counts();
  const auto& buffers = m_host.buffers();
  // The column shares add up to 1. The grid's row k.s, after the sensors' rows 0 to k.s - 1, is
  // the one for all sensors.
  const AlarmTable t = AlarmTable::Build(content, "Configure_Alarm_UI_Sensor",
                                         {{"Configure_Alarm_Sensor_Channel", 0.1},
                                          {"Configure_Alarm_Sensor_Enable", 0.1},
                                          {"Configure_Alarm_Sensor_Name", 0.25},
                                          {"Configure_Alarm_Sensor_Type", 0.15},
                                          {"Configure_Alarm_Sensor_HoldTime", 0.25},
                                          {"Configure_Alarm_Sensor_Trigger", 0.15}},
                                         k.s);
  // The title is returned even when no grid could be made; the control members are then left
  // untouched.
  if (!t.grid.valid()) return t.title;
  const auto holds = AlarmTable::HoldItems("Configure_Alarm_Sensor_HoldTime_Alway");
  const auto types = sensorTypeItems();
  ConfigureFrameInterface* frame = m_host.SubPageFrame();
  // Without a frame the limit is 0.
  const uint32_t nameMax = frame ? frame->capabilities().m_lSensorNameMaxLen() : 0;
  auto nameField = [&](int row, const QString& value) {
    BaseNSLimitText* field = BaseView_UI::AddSpecialEditToView(t.grid.cell(2, row, 8), value, QString(), 1, t.grid.document());
    // The limit is unsigned but the field takes a signed one. It is held to 0x7FFFFFFF first, as
    // 0xFFFFFFFF would otherwise turn into -1.
    if (field) field->SetupLengthLimit(0, static_cast<int32_t>(std::min<uint32_t>(nameMax, 0x7FFFFFFF)));
    return field;
  };
  auto trigger = [this](BaseNSButton* b) { m_host.TriggerResponse(b); };
  // k.s must not exceed kMax, the length of the control arrays indexed here.
  for (int s = 0; s < k.s; ++s) {
    const auto i = static_cast<size_t>(s);
    m_enable[i] =
        BaseView_UI::AddCheckBoxToView(t.grid.centred(1, s, 30), QString(), buffers.m_lSensorEnable[i] != 0, 1, t.grid.document());
    m_name[i] = nameField(s, buffers.m_lSensorName[i]);
    m_type[i] = BaseView_UI::AddComboToView(t.grid.cell(3, s, 8), types, 0, 1, t.grid.document());
    if (m_type[i]) m_type[i]->SetIntVale(buffers.m_lSensorType[i]);
    m_hold[i] = BaseView_UI::AddComboToView(t.grid.cell(4, s, 10), holds, 0, 1, t.grid.document());
    if (m_hold[i]) m_hold[i]->SetIntVale(buffers.m_lSensorHoldTime[i]);
    // The tag carries the sensor: kTriggerButtonBase + s for a row, while the last row's button
    // has the separate kTriggerAllTag.
    m_trigger[i] = t.Button(5, s, "Configure_Alarm_Sensor_Trigger_Set", kTriggerButtonBase + s, this, trigger);
  }
  m_chooseAll = t.grid.addChooseAll(k.s, GlobalFunctions::GetLocalString("Configure_Alarm_Sensor_ChooseAll"),
                                     kChooseAllTag, this);
  m_enableAll = BaseView_UI::AddCheckBoxToView(t.grid.centred(1, k.s, 30), QString(), false, 1, t.grid.document());
  m_nameAll = nameField(k.s, QString());
  // Stays shut for good: setRowsEnabled leaves this field out and Save gives an empty name for the
  // last row, so names are set sensor by sensor.
  if (m_nameAll) m_nameAll->setEnabled(false);
  m_typeAll = BaseView_UI::AddComboToView(t.grid.cell(3, k.s, 8), types, 0, 1, t.grid.document());
  m_holdAll = BaseView_UI::AddComboToView(t.grid.cell(4, k.s, 10), holds, 0, 1, t.grid.document());
  if (m_holdAll) m_holdAll->SetIntVale(10);
  m_triggerAll = t.Button(5, k.s, "Configure_Alarm_Sensor_Trigger_Set", kTriggerAllTag, this, trigger);
  // Opens the sensor rows and shuts the last one, once all the controls exist.
  setRowsEnabled(true);
  return t.title;
}

// One flag drives both groups in opposition: true opens the sensor rows, false the last row. The
// loop covers the whole arrays, so rows that were not built are skipped by their null entries.
void SensorAlarmTable::setRowsEnabled(bool rows) {
  for (size_t s = 0; s < kMax; ++s) {
    if (m_enable[s]) m_enable[s]->SetCheckEnable(rows);
    if (m_name[s]) m_name[s]->setEnabled(rows);
    if (m_type[s]) m_type[s]->SetEnable(rows);
    if (m_hold[s]) m_hold[s]->SetEnable(rows);
    if (m_trigger[s]) m_trigger[s]->setEnabled(rows);
  }
  if (m_enableAll) m_enableAll->SetCheckEnable(!rows);
  if (m_typeAll) m_typeAll->SetEnable(!rows);
  if (m_holdAll) m_holdAll->SetEnable(!rows);
  if (m_triggerAll) m_triggerAll->setEnabled(!rows);
}

// Refills the sensor rows in place from the host's buffers. The last row and the choose-all box
// are not touched, nor is which rows can be edited.
void SensorAlarmTable::Update() {
  const auto& buffers = m_host.buffers();
  for (size_t s = 0; s < kMax; ++s) {
    if (m_enable[s]) m_enable[s]->SetCheckState(buffers.m_lSensorEnable[s] != 0);
    if (m_name[s]) m_name[s]->setText(AlarmTable::Shown(buffers.m_lSensorName[s]));
    if (m_type[s]) m_type[s]->SetIntVale(buffers.m_lSensorType[s]);
    if (m_hold[s]) m_hold[s]->SetIntVale(buffers.m_lSensorHoldTime[s]);
  }
}

AlarmTable::ItemControls SensorAlarmTable::ItemControls() const {
  using B = configure::AlarmPageBuffers;
  AlarmTable::ItemControls out;
  for (size_t s = 0; s < kMax; ++s) {
    AlarmTable::Shows(out, {B::kSensorEnable}, m_enable[s]);
    AlarmTable::Shows(out, {B::kSensorName}, m_name[s]);
    AlarmTable::Shows(out, {B::kSensorType}, m_type[s]);
    AlarmTable::Shows(out, {B::kSensorHold}, m_hold[s]);
    // One button stands for six items, as the trigger settings have no controls of their own in
    // the table.
    AlarmTable::Shows(out,
                      {B::kSensorBuzz, B::kSensorOutput, B::kSensorRecord, B::kSensorBigview, B::kSensorEmail, B::kSensorPtz},
                      m_trigger[s]);
  }
  // The row for every sensor sets the sensors' own values.
  AlarmTable::Shows(out, {B::kSensorEnable, B::kSensorName, B::kSensorType, B::kSensorHold}, m_chooseAll);
  return out;
}

AlarmSaveBlocks::Result SensorAlarmTable::Save() const {
  const AlarmCounts k = m_host.counts();
  std::vector<AlarmSaveBlocks::SensorRow> rows;
  for (int s = 0; s < k.s; ++s) {
    const auto i = static_cast<size_t>(s);
    // Stops at the first row that lacks a control, so rows holds an unbroken run from sensor 0: if
    // sensor 3 lacks its name field, rows 0 to 2 are passed on. Before Setup it is empty. The
    // trigger button is not asked for, as no value is read from it.
    if (!m_enable[i] || !m_name[i] || !m_type[i] || !m_hold[i]) break;
    rows.push_back({AlarmTable::Checked(m_enable[i]), configure::comboIntValue(m_type[i]), m_name[i]->text(),
                    configure::comboIntValue(m_hold[i])});
  }
  const AlarmSaveBlocks::SensorRow all{AlarmTable::Checked(m_enableAll), configure::comboIntValue(m_typeAll), QString(),
                                       configure::comboIntValue(m_holdAll)};
  // Gets the expected counts as well as the rows, along with the last row and whether choose-all
  // is ticked.
  return AlarmSaveBlocks::sensor(m_host.buffers(), k, rows, all, AlarmTable::Checked(m_chooseAll));
}

void SensorAlarmTable::CheckBoxNotify(int32_t tag) {
  // Unticked opens the sensor rows, ticked opens the last row.
  if (tag == kChooseAllTag && m_chooseAll) setRowsEnabled(!m_chooseAll->GetCheckState());
}

void SensorAlarmTable::Detach() {
  AlarmTable::RemoveChooseAll(m_chooseAll);
}

// Forgets the controls without deleting them. Afterwards Update and setRowsEnabled find nothing to
// change and Save collects no rows until Setup runs again.
void SensorAlarmTable::Clear() {
  m_enable = {};
  m_name = {};
  m_type = m_hold = {};
  m_trigger = {};
  m_chooseAll = m_enableAll = nullptr;
  m_nameAll = nullptr;
  m_typeAll = m_holdAll = nullptr;
  m_triggerAll = nullptr;
}
