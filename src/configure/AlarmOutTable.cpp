/*
 * Shows the alarm outputs as table rows with a name edit and a hold-time combo, adds a section
 * with the buzzer's switch and hold time, and collects it all for saving. Setup makes the controls
 * from the host's buffers, Update loads the buffers into them again, and Save passes what they
 * hold to AlarmSaveBlocks::outputs. A row uses the same index in the control arrays and in the
 * buffers.
 */
#include "configure/AlarmOutTable.h"

#include <algorithm>

#include "configure/AlarmSubPageHost.h"
#include "configure/AlarmTable.h"
#include "configure/ComboValue.h"
#include "configure/ConfigureFrameInterface.h"
#include "configure/records/DeviceCapabilities.h"
#include "platform/ViewFrame.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"

using configure::AlarmCounts;
using configure::AlarmSaveBlocks;

BaseNSLable* AlarmOutTable::Setup(QWidget* content) {
  const AlarmCounts k = m_host.counts();
  const auto& buffers = m_host.buffers();
  const AlarmTable t = AlarmTable::Build(
      content, "Configure_Alarm_UI_AlarmOut",
      {{"Configure_Alarm_Out_Index", 0.2}, {"Configure_Alarm_Out_RelayTime", 0.4}, {"Configure_Alarm_Out_HoldTime", 0.4}},
      k.m, kBuzzerSection);
  // Without a valid grid or content the title is still returned, but neither row nor buzzer
  // controls are made.
  if (!t.grid.valid() || !content) return t.title;
  const auto holds = AlarmTable::HoldItems("Configure_Alarm_Out_HoldTime_Always");
  ConfigureFrameInterface* frame = m_host.SubPageFrame();
  const uint32_t nameMax = frame ? frame->capabilities().m_lArarmOutNameMaxLen() : 0;
  for (int o = 0; o < k.m; ++o) {
    const auto i = static_cast<size_t>(o);
    m_name[i] = BaseView_UI::AddSpecialEditToView(t.grid.cell(1, o, 10), buffers.m_lAlarmOutName[i], QString(), 1, t.grid.document());
    // Capped before the cast, since a maximum of 0xFFFFFFFF would otherwise turn into -1. Without
    // a frame the limit passed is 0.
    if (m_name[i]) m_name[i]->SetupLengthLimit(0, static_cast<int32_t>(std::min<uint32_t>(nameMax, 0x7FFFFFFF)));
    m_hold[i] = BaseView_UI::AddComboToView(t.grid.cell(2, o, 10), holds, 0, 1, t.grid.document());
    if (m_hold[i]) m_hold[i]->SetIntVale(buffers.m_lAlarmOutHoldTime[i]);
  }
  const double width = platform::ViewFrame::bounds(content).width;
  // y drops by 45 for each line: starting at kBuzzerSection - 40, the switch lands at
  // kBuzzerSection - 85 and the hold time at kBuzzerSection - 130.
  double y = kBuzzerSection - 40;
  BaseView_UI::AddTitleLableToView({10, y, width / 2, 30},
                                   GlobalFunctions::GetLocalString("Configure_Alarm_Out_Buzzer"), 1, content);
  BaseView_UI::AddSperatorLineToView({10, y - 4, width - 20, 2}, content);
  y -= 45;
  BaseView_UI::AddLableToView({30, y, width / 3, 30},
                              GlobalFunctions::GetLocalString("Configure_Alarm_Out_Buzzer_Enable"), 1, content);
  m_buzzerEnable =
      BaseView_UI::AddBaseUISwitchToView({30 + width / 3, y, 100, 30}, buffers.m_lBuzzerEnable != 0, 1, content);
  y -= 45;
  BaseView_UI::AddLableToView({30, y, width / 3, 30},
                              GlobalFunctions::GetLocalString("Configure_Alarm_Out_Buzzer_Time"), 1, content);
  m_buzzerHold = BaseView_UI::AddComboToView({30 + width / 3, y, 160, 30}, holds, 0, 1, content);
  if (m_buzzerHold) m_buzzerHold->SetIntVale(buffers.m_lBuzzerHoldTime);
  return t.title;
}

void AlarmOutTable::Update() {
  const auto& buffers = m_host.buffers();
  // Goes over all kMax slots and not just the current count; slots without a control are skipped.
  for (size_t o = 0; o < kMax; ++o) {
    if (m_name[o]) m_name[o]->setText(AlarmTable::Shown(buffers.m_lAlarmOutName[o]));
    if (m_hold[o]) m_hold[o]->SetIntVale(buffers.m_lAlarmOutHoldTime[o]);
  }
  if (m_buzzerEnable) m_buzzerEnable->setOn(buffers.m_lBuzzerEnable != 0);
  if (m_buzzerHold) m_buzzerHold->SetIntVale(buffers.m_lBuzzerHoldTime);
}

AlarmTable::ItemControls AlarmOutTable::ItemControls() const {
  using B = configure::AlarmPageBuffers;
  AlarmTable::ItemControls out;
  for (size_t o = 0; o < kMax; ++o) {
    // The rows share one key per column, so a key stands for all names or all hold times and not
    // for a single output.
    AlarmTable::Shows(out, {B::kOutName}, m_name[o]);
    AlarmTable::Shows(out, {B::kOutHold}, m_hold[o]);
  }
  AlarmTable::Shows(out, {B::kBuzzerEnable}, m_buzzerEnable);
  AlarmTable::Shows(out, {B::kBuzzerTime}, m_buzzerHold);
  return out;
}

AlarmSaveBlocks::Result AlarmOutTable::Save() const {
  const AlarmCounts k = m_host.counts();
  std::vector<AlarmSaveBlocks::OutRow> rows;
  for (int o = 0; o < k.m; ++o) {
    const auto i = static_cast<size_t>(o);
    // Stops at the first row that lacks a control, so an entry's position in rows is also its
    // output index; skipping the row instead would shift the ones after it.
    if (!m_name[i] || !m_hold[i]) break;
    rows.push_back({m_name[i]->text(), configure::comboIntValue(m_hold[i])});
  }
  // A switch that was not made counts as off.
  const AlarmSaveBlocks::BuzzerSetting buzzer{m_buzzerEnable && m_buzzerEnable->isOn(),
                                              configure::comboIntValue(m_buzzerHold)};
  return AlarmSaveBlocks::outputs(k, buzzer, rows, m_host.buffers());
}

void AlarmOutTable::Clear() {
  // Only forgets the controls. Until the next Setup, Update changes nothing and Save passes on no
  // rows.
  m_name = {};
  m_hold = {};
  m_buzzerEnable = nullptr;
  m_buzzerHold = nullptr;
}
