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
#include "ui/BaseNSLimitText.h"
#include "ui/CHECKBOXNOTIFY.h"

class AlarmSubPageHost;

// The sensor table: per sensor enable, name, type, hold time and the
// trigger button, with the choose-all row (its trigger button opens the
// dialog for every sensor at once; while it is chosen the sensor rows are
// disabled).
class SensorAlarmTable : public QObject, public CHECKBOXNOTIFY {
  Q_OBJECT
 public:
  static constexpr int kMax = configure::AlarmCounts::kMax;
  static constexpr int kChooseAllTag = 2400;
  static constexpr int kTriggerAllTag = 1999;
  static constexpr int kTriggerButtonBase = 2000;

  explicit SensorAlarmTable(AlarmSubPageHost& host) : m_host(host) {}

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

  BaseNSCheckBox* m_pSensorEnable(int k) const { return AlarmTable::At(m_enable, k); }
  BaseNSLimitText* m_pSensorName(int k) const { return AlarmTable::At(m_name, k); }
  BaseNSComboBox* m_pSensorType(int k) const { return AlarmTable::At(m_type, k); }
  BaseNSComboBox* m_pSensorHold(int k) const { return AlarmTable::At(m_hold, k); }
  BaseNSButton* m_pSensorTrigger(int k) const { return AlarmTable::At(m_trigger, k); }
  BaseNSCheckBox* m_pSensorChooseAll() const { return m_chooseAll; }
  BaseNSCheckBox* m_pSensorEnableAll() const { return m_enableAll; }
  BaseNSLimitText* m_pSensorNameAll() const { return m_nameAll; }
  BaseNSComboBox* m_pSensorTypeAllCombo() const { return m_typeAll; }
  BaseNSComboBox* m_pSensorHoldAllCombo() const { return m_holdAll; }
  BaseNSButton* m_pSensorTriggerAllBtn() const { return m_triggerAll; }

 private:
  void setRowsEnabled(bool rows);

  AlarmSubPageHost& m_host;
  std::array<QPointer<BaseNSCheckBox>, kMax> m_enable;
  std::array<QPointer<BaseNSLimitText>, kMax> m_name;
  std::array<QPointer<BaseNSComboBox>, kMax> m_type, m_hold;
  std::array<QPointer<BaseNSButton>, kMax> m_trigger;
  QPointer<BaseNSCheckBox> m_chooseAll, m_enableAll;
  QPointer<BaseNSLimitText> m_nameAll;
  QPointer<BaseNSComboBox> m_typeAll, m_holdAll;
  QPointer<BaseNSButton> m_triggerAll;
};
