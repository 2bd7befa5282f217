#pragma once

#include <QObject>
#include <QPointer>

#include <array>

#include "configure/records/AlarmSaveBlocks.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSLable.h"

class AlarmSubPageHost;

// The video-loss table: per channel the button of its trigger dialog. The
// save sends the trigger arrays the dialogs edited.
class VideoLossAlarmTable : public QObject {
  Q_OBJECT
 public:
  static constexpr int kMax = configure::AlarmCounts::kMax;
  static constexpr int kTriggerButtonBase = 2000;

  explicit VideoLossAlarmTable(AlarmSubPageHost& host) : m_host(host) {}

  // Builds the table over the content view; returns its title.
  BaseNSLable* Setup(QWidget* content);
  configure::AlarmSaveBlocks::Result Save() const;
  // Which item each control shows.
  AlarmTable::ItemControls ItemControls() const;
  void Clear() { m_trigger = {}; }

  BaseNSButton* m_pLossTriggerBtn(int c) const {
    return c >= 0 && c < kMax ? m_trigger[static_cast<size_t>(c)].data() : nullptr;
  }

 private:
  AlarmSubPageHost& m_host;
  std::array<QPointer<BaseNSButton>, kMax> m_trigger;
};
