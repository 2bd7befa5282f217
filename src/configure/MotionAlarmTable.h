#pragma once

#include <QObject>
#include <QPointer>

#include <array>

#include "configure/AlarmTable.h"
#include "configure/records/AlarmSaveBlocks.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLable.h"
#include "ui/CHECKBOXNOTIFY.h"

class AlarmSubPageHost;

// The motion table: per channel enable, hold time and the trigger and area
// buttons, with the choose-all row that sets every channel at once (while
// it is chosen the channel rows are disabled).
class MotionAlarmTable : public QObject, public CHECKBOXNOTIFY {
  Q_OBJECT
 public:
  static constexpr int kMax = configure::AlarmCounts::kMax;
  static constexpr int kChooseAllTag = 1008;
  static constexpr int kTriggerButtonBase = 2000;
  static constexpr int kAreaButtonBase = 2100;

  explicit MotionAlarmTable(AlarmSubPageHost& host) : m_host(host) {}

  // Builds the table over the content view; returns its title.
  BaseNSLable* Setup(QWidget* content);
  void Update();
  configure::AlarmSaveBlocks::Result Save() const;
  // Which item each control shows.
  AlarmTable::ItemControls ItemControls() const;
  // The choose-all box stops reporting and goes (the sub-page closes).
  void Detach();
  // The controls are gone with the content view.
  void Clear();
  void CheckBoxNotify(int32_t tag) override;

  BaseNSCheckBox* m_pMotionEnableCheck(int c) const { return AlarmTable::At(m_enable, c); }
  BaseNSComboBox* m_pMotionHoldTimeCombo(int c) const { return AlarmTable::At(m_hold, c); }
  BaseNSButton* m_pMotionTriggerBtn(int c) const { return AlarmTable::At(m_trigger, c); }
  BaseNSButton* m_pMotionAreaBtn(int c) const { return AlarmTable::At(m_area, c); }
  BaseNSCheckBox* m_pMotionChooseAll() const { return m_chooseAll; }
  BaseNSCheckBox* m_pMotionEnableAll() const { return m_enableAll; }
  BaseNSComboBox* m_pMotionHoldTimeAll() const { return m_holdAll; }

 private:
  void setRowsEnabled(bool rows);

  AlarmSubPageHost& m_host;
  std::array<QPointer<BaseNSCheckBox>, kMax> m_enable;
  std::array<QPointer<BaseNSComboBox>, kMax> m_hold;
  std::array<QPointer<BaseNSButton>, kMax> m_trigger, m_area;
  QPointer<BaseNSCheckBox> m_chooseAll, m_enableAll;
  QPointer<BaseNSComboBox> m_holdAll;
};
