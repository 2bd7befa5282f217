/*
 * Builds one trigger button per channel and forwards its click to the host, which also holds the
 * buffers that saving reads. The buttons carry no settings themselves, so Save works without
 * looking at them.
 */
#include "configure/VideoLossAlarmTable.h"

#include "configure/AlarmSubPageHost.h"
#include "configure/AlarmTable.h"

using configure::AlarmCounts;
using configure::AlarmSaveBlocks;

BaseNSLable* VideoLossAlarmTable::Setup(QWidget* content) {
  const AlarmCounts k = m_host.counts();
  const AlarmTable t =
      AlarmTable::Build(content, "Configure_Alarm_UI_VideoLoss",
                        {{"Configure_Alarm_VideoLoss_Chanel", 0.4}, {"Configure_Alarm_VideoLoss_Trigger", 0.6}}, k.n);
  if (!t.grid.valid()) return t.title;
  // Slot c and button number both follow the channel: channel index 3 gets 2003.
  for (int c = 0; c < k.n; ++c) {
    m_trigger[static_cast<size_t>(c)] =
        t.Button(1, c, "Configure_Alarm_VideoLoss_Trigger_Set", kTriggerButtonBase + c, this,
                 [this](BaseNSButton* b) { m_host.TriggerResponse(b); });
  }
  return t.title;
}

AlarmTable::ItemControls VideoLossAlarmTable::ItemControls() const {
  using B = configure::AlarmPageBuffers;
  AlarmTable::ItemControls out;
  for (const auto& button : m_trigger) {
    // One button stands for all five trigger arrays of its channel.
    AlarmTable::Shows(out, {B::kLossOutput, B::kLossBigview, B::kLossEmail, B::kLossPtz, B::kLossBuzz}, button);
  }
  return out;
}

AlarmSaveBlocks::Result VideoLossAlarmTable::Save() const {
  return AlarmSaveBlocks::videoLoss(m_host.buffers(), m_host.counts());
}
