#pragma once

#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSSchedule.h"

#include <QPointer>

#include <array>

#include "configure/ConfigureItemBaseView.h"
#include "configure/WeekScheduleBars.h"
#include "configure/records/ScheduleHeldCopy.h"
#include "ui/CHECKBOXNOTIFY.h"
#include "ui/COMBOBOXNOTIFY.h"


// The schedule page: the record (entry 13), motion-record (14) and
// sensor-record (15) schedules of every video channel, one week of seven day
// bars for the channel picked, copied to one channel or to all, saved as one
// item of one record per channel.
class ROV3ScheduleItemView : public ConfigureItemBaseView, public COMBOBOXNOTIFY, public CHECKBOXNOTIFY {
  Q_OBJECT
 public:
  static constexpr int kChannelComboTag = 1003;
  static constexpr int kCopyComboTag = 1004;
  static constexpr int kDays = 7;

  // The item of an entry (13, 14, 15), 0 for any other.
  static int itemOf(int entry);

  explicit ROV3ScheduleItemView(const platform::Rect& frame);
  ~ROV3ScheduleItemView() override;

  void InitUI() override;
  void ShowSubItem(int tag) override;
  void QueryConfigureItem(bool defaults) override;
  void OnConfigureCommand(int item, const uint8_t* data, int length, int number) override;
  void SetupUI() override;
  void UpdateUI() override;
  PageSaveBlock SaveBlock() override;
  void DefaultResponse() override;
  void DoCloseWork() override;
  void ComboBoxNotify(int32_t tag) override;

  void UpdateContent(int channel);
  void SaveCurrentScheduleToChannel(int channel);
  void CopyResponse();

  BaseNSLable* m_pTitleLable() const { return m_title; }
  BaseNSComboBox* m_pChannelCombo() const { return m_channelCombo; }
  BaseNSComboBox* m_pCopyCombo() const { return m_copyCombo; }
  BaseNSSchedule* m_pScheduleView(int day) const;
  int m_iLastSelectChannel() const { return m_lastChannel; }
  const configure::ScheduleHeldCopy& heldCopy() const { return m_held; }

 private:
  long channelCount() const;
  configure::_week_schedule::Week barsWeek() const;

  QPointer<BaseNSLable> m_title;
  QPointer<BaseNSComboBox> m_channelCombo;
  QPointer<BaseNSComboBox> m_copyCombo;
  WeekScheduleBars::Bars m_bars;
  int m_lastChannel = 0;
  configure::ScheduleHeldCopy m_held;
};
