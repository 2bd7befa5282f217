/*
 * Shows the motion settings of the host's alarm buffers as a table and turns the edited table back
 * into save blocks. Setup() creates the controls, Update() refreshes them from the buffers, and
 * Save() collects the rows for AlarmSaveBlocks. Trigger and area settings are not edited here:
 * their buttons hand over to the host. The choose-all box switches between editing single channels
 * and editing the one row that stands for them all.
 */
#include "configure/MotionAlarmTable.h"

#include "configure/AlarmSubPageHost.h"
#include "configure/AlarmTable.h"
#include "configure/ComboValue.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"

using configure::AlarmCounts;
using configure::AlarmSaveBlocks;

BaseNSLable* MotionAlarmTable::Setup(QWidget* content) {
  const AlarmCounts k = m_host.counts();
  const auto& buffers = m_host.buffers();
  const AlarmTable t = AlarmTable::Build(content, "Configure_Alarm_UI_Motion",
                                         {{"Configure_Alarm_Motion_Channel", 0.15},
                                          {"Configure_Alarm_Motion_Enable", 0.15},
                                          {"Configure_Alarm_Motion_HoldTime", 0.3},
                                          {"Configure_Alarm_Motion_Trigger", 0.2},
                                          {"Configure_Alarm_Motion_Area", 0.2}},
                                         k.n);
  // Without a valid grid only the title is returned and this call makes no controls.
  if (!t.grid.valid()) return t.title;
  const auto holds = AlarmTable::HoldItems("Configure_Alarm_Motion_HoldTime_Alway");
  for (int c = 0; c < k.n; ++c) {
    const auto i = static_cast<size_t>(c);
    m_enable[i] =
        BaseView_UI::AddCheckBoxToView(t.grid.centred(1, c, 30), QString(), buffers.m_lMotionEnable[i] != 0, 1, t.grid.document());
    m_hold[i] = BaseView_UI::AddComboToView(t.grid.cell(2, c, 10), holds, 0, 1, t.grid.document());
    if (m_hold[i]) m_hold[i]->SetIntVale(buffers.m_lMotionHoldTime[i]);
    // The tag carries the channel: channel 3 gets 2003 here and 2103 on its area button.
    m_trigger[i] = t.Button(3, c, "Configure_Alarm_Motion_Set", kTriggerButtonBase + c, this,
                            [this](BaseNSButton* b) { m_host.TriggerResponse(b); });
    m_area[i] = t.Button(4, c, "Configure_Alarm_Motion_Set", kAreaButtonBase + c, this,
                         [this](BaseNSButton* b) { m_host.AreaResponse(b); });
  }
  // Channels fill rows 0 to n - 1, so row n, just below them, is the one for all channels.
  m_chooseAll = t.grid.addChooseAll(k.n, GlobalFunctions::GetLocalString("Configure_Alarm_Motion_ChooseAll"),
                                     kChooseAllTag, this);
  m_enableAll = BaseView_UI::AddCheckBoxToView(t.grid.centred(1, k.n, 30), QString(), true, 1, t.grid.document());
  m_holdAll = BaseView_UI::AddComboToView(t.grid.cell(2, k.n, 10), holds, 0, 1, t.grid.document());
  // This row belongs to no channel, so it starts from fixed values, enabled and 10, and not from
  // the buffers.
  if (m_holdAll) m_holdAll->SetIntVale(10);
  setRowsEnabled(true);
  return t.title;
}

AlarmTable::ItemControls MotionAlarmTable::ItemControls() const {
  using B = configure::AlarmPageBuffers;
  AlarmTable::ItemControls out;
  for (size_t c = 0; c < kMax; ++c) {
    AlarmTable::Shows(out, {B::kMotionEnable}, m_enable[c]);
    AlarmTable::Shows(out, {B::kMotionHold}, m_hold[c]);
    AlarmTable::Shows(out, {B::kMotionArea}, m_area[c]);
    // One button leads to six items, so all six are listed against it.
    AlarmTable::Shows(out,
                      {B::kMotionOutput, B::kMotionRecord, B::kMotionBigview, B::kMotionEmail, B::kMotionPtz, B::kMotionBuzz},
                      m_trigger[c]);
  }
  // The row for every channel sets the channels' own values.
  AlarmTable::Shows(out, {B::kMotionEnable, B::kMotionHold}, m_chooseAll);
  return out;
}

// The two sides are always set opposite to each other: either the channel rows can be edited or
// the row for all of them.
void MotionAlarmTable::setRowsEnabled(bool rows) {
  for (size_t c = 0; c < kMax; ++c) {
    if (m_enable[c]) m_enable[c]->SetCheckEnable(rows);
    if (m_hold[c]) m_hold[c]->SetEnable(rows);
    if (m_trigger[c]) m_trigger[c]->setEnabled(rows);
    if (m_area[c]) m_area[c]->setEnabled(rows);
  }
  if (m_enableAll) m_enableAll->SetCheckEnable(!rows);
  if (m_holdAll) m_holdAll->SetEnable(!rows);
}

// Only enable and hold time are refreshed, as the two buttons show no value of their own.
void MotionAlarmTable::Update() {
  const auto& buffers = m_host.buffers();
  for (size_t c = 0; c < kMax; ++c) {
    if (m_enable[c]) m_enable[c]->SetCheckState(buffers.m_lMotionEnable[c] != 0);
    if (m_hold[c]) m_hold[c]->SetIntVale(buffers.m_lMotionHoldTime[c]);
  }
}

AlarmSaveBlocks::Result MotionAlarmTable::Save() const {
  const AlarmCounts k = m_host.counts();
  std::vector<AlarmSaveBlocks::MotionRow> rows;
  for (int c = 0; c < k.n; ++c) {
    const auto i = static_cast<size_t>(c);
    // Stopping at the first missing control, not skipping it, keeps a row's index equal to its
    // channel. If channel 2 of 4 has none, only rows 0 and 1 are passed on.
    if (!m_enable[i] || !m_hold[i]) break;
    rows.push_back({AlarmTable::Checked(m_enable[i]), configure::comboIntValue(m_hold[i])});
  }
  // The row for all is read in either mode; the choose-all state passed along tells which mode
  // holds.
  const AlarmSaveBlocks::MotionRow all{AlarmTable::Checked(m_enableAll), configure::comboIntValue(m_holdAll)};
  return AlarmSaveBlocks::motion(m_host.buffers(), k, rows, all, AlarmTable::Checked(m_chooseAll));
}

// A checked box disables the channel rows, hence the negation. Other tags are ignored.
void MotionAlarmTable::CheckBoxNotify(int32_t tag) {
  if (tag == kChooseAllTag && m_chooseAll) setRowsEnabled(!m_chooseAll->GetCheckState());
}

void MotionAlarmTable::Detach() {
  AlarmTable::RemoveChooseAll(m_chooseAll);
}

// This only empties the pointers and deletes nothing.
void MotionAlarmTable::Clear() {
  m_enable = {};
  m_hold = {};
  m_trigger = m_area = {};
  m_chooseAll = m_enableAll = nullptr;
  m_holdAll = nullptr;
}
