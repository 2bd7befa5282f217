#pragma once

#include <QObject>
#include <QPointer>

#include <array>

#include "configure/records/AlarmSaveBlocks.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSLable.h"

class AlarmSubPageHost;

// The other alarms' table: per alarm type the recorder knows (disk full,
// IP conflict, network lost, disk warning) the button of its dialog, whose
// tag is the type. The save sends the buffers the dialog edited.
class OtherAlarmTable : public QObject {
  Q_OBJECT
 public:
  static constexpr int kTypes = 4;

  explicit OtherAlarmTable(AlarmSubPageHost& host) : m_host(host) {}

  // Builds the table over the content view; returns its title.
  BaseNSLable* Setup(QWidget* content);
  configure::AlarmSaveBlocks::Result Save() const;
  // Which item each control shows.
  AlarmTable::ItemControls ItemControls() const;
  void Clear() { m_buttons = {}; }

  BaseNSButton* otherButton(int t) const {
    return t >= 0 && t < kTypes ? m_buttons[static_cast<size_t>(t)].data() : nullptr;
  }

 private:
  AlarmSubPageHost& m_host;
  std::array<QPointer<BaseNSButton>, kTypes> m_buttons;
};
