#pragma once

#include <QObject>
#include <QPointer>

#include <array>

#include "configure/AlarmTable.h"
#include "configure/records/AlarmSaveBlocks.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSLimitText.h"
#include "ui/BaseNSSwitch.h"

class AlarmSubPageHost;

// The alarm outputs' table (per output its name and hold time) with the
// buzzer section below it (on or off and its hold time).
class AlarmOutTable : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMax = configure::AlarmCounts::kMax;
  static constexpr double kBuzzerSection = 140;

  explicit AlarmOutTable(AlarmSubPageHost& host) : m_host(host) {}

  // Builds the table and the buzzer section over the content view; returns
  // the table's title.
  BaseNSLable* Setup(QWidget* content);
  void Update();
  configure::AlarmSaveBlocks::Result Save() const;
  // Which item each control shows.
  AlarmTable::ItemControls ItemControls() const;
  void Clear();

  BaseNSLimitText* m_pAlarmOutName(int k) const { return AlarmTable::At(m_name, k); }
  BaseNSComboBox* m_pAlarmOutTime(int k) const { return AlarmTable::At(m_hold, k); }
  BaseNSSwitch* m_pBuzzerEnable() const { return m_buzzerEnable; }
  BaseNSComboBox* m_pBuzzerHoldTimeCombo() const { return m_buzzerHold; }

 private:
  AlarmSubPageHost& m_host;
  std::array<QPointer<BaseNSLimitText>, kMax> m_name;
  std::array<QPointer<BaseNSComboBox>, kMax> m_hold;
  QPointer<BaseNSSwitch> m_buzzerEnable;
  QPointer<BaseNSComboBox> m_buzzerHold;
};
