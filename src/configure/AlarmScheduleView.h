#pragma once

#include <QObject>
#include <QPointer>

#include <optional>

#include "configure/WeekScheduleBars.h"
#include "configure/records/AlarmSaveBlocks.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLable.h"
#include "ui/COMBOBOXNOTIFY.h"

class AlarmSubPageHost;

// The weekly schedule of the motion, sensor or output alarms: a source
// chooser (channel, sensor or output; tag 2302), the seven day bars and the
// copy chooser with its button (tag 2303). The bars edit the schedule reply
// the page holds, source by source; nothing is drawn or kept while the
// reply held is another sub-page's.
class AlarmScheduleView : public QObject, public COMBOBOXNOTIFY {
  Q_OBJECT
 public:
  static constexpr int kSourceComboTag = 2302;
  static constexpr int kCopyComboTag = 2303;

  explicit AlarmScheduleView(AlarmSubPageHost& host) : m_host(host) {}

  // The schedule item of a schedule sub-page's tag (0 for another tag).
  static int scheduleItem(int tag);

  // Builds the schedule of the sub-page tag over the content view; returns
  // its title.
  BaseNSLable* Setup(QWidget* content, int tag);
  void Update();
  // The block of the sub-page tag; nothing when another one is built.
  std::optional<configure::AlarmSaveBlocks::Result> Save(int tag);
  void SetDataToSchedule(int source);
  void SaveCurrentScheduleToChannel(int source);
  void ScheduleSourceChanged();
  void CopyResponse();
  // The choosers stop reporting and go (the sub-page closes).
  void Detach();
  void Clear();
  void ComboBoxNotify(int32_t tag) override;

  BaseNSSchedule* m_pScheduleView(int day) const;
  BaseNSComboBox* m_pScheduleChannelCombo() const { return m_source; }
  BaseNSComboBox* m_pScheduleCopyCombo() const { return m_copy; }
  int m_LastChooseChannel() const { return m_lastSource; }

 private:
  // The schedule reply held is the built schedule sub-page's.
  bool scheduleHeld() const;

  AlarmSubPageHost& m_host;
  WeekScheduleBars::Bars m_bars;
  QPointer<BaseNSComboBox> m_source, m_copy;
  int m_lastSource = 0;
};
