#pragma once

#include <QList>
#include <QPointer>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "configure/records/RecordBasicRecords.h"
#include "configure/records/StreamEncodeTable.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSSwitch.h"
#include "ui/CHECKBOXNOTIFY.h"

class QWidget;
class RecordPageHost;

// The record page's record-basics sub-page (tag 11): per channel whether it
// records, with audio, its pre- and post-record times and the expiry of its
// recordings, a choose-all row, and whether recording is recycled.
class RecordBasicView : public CHECKBOXNOTIFY {
 public:
  static constexpr int kMax = configure::StreamEncodeTable::kMaxChannels;
  static constexpr int kChooseAllTag = 1004;

  explicit RecordBasicView(RecordPageHost& host) : m_host(host) {}

  bool take(int item, std::span<const uint8_t> payload) { return m_basics.take(item, payload); }
  static QList<int> QueryItems() { return {275, 769, 770, 771, 772, 773}; }

  void SetupRecordBasicUI(QWidget* content);
  void UpdateRecordBasicUI();
  // The sub-page's save block; none when it cannot be written.
  std::optional<std::vector<uint8_t>> SaveRecordBasic();
  // Which item each control shows (the page's showsItem).
  std::vector<std::pair<int, QWidget*>> itemControls() const;
  // The choose-all box reports no more.
  void detach();
  void CheckBoxNotify(int32_t tag) override;

  BaseNSCheckBox* m_pRecordEnableCheck(int c) const { return at(m_recordChecks, c); }
  BaseNSCheckBox* m_pAuidoEnableCheck(int c) const { return at(m_audioChecks, c); }
  BaseNSComboBox* m_pPreAlarmCombo(int c) const { return at(m_preCombos, c); }
  BaseNSComboBox* m_pPostAlarmCombo(int c) const { return at(m_postCombos, c); }
  BaseNSComboBox* m_pExpiredCombo(int c) const { return at(m_expiryCombos, c); }
  BaseNSCheckBox* m_pRecordBasicChooseAll() const { return m_recordChooseAll; }
  BaseNSCheckBox* m_pRecordEnableAll() const { return m_recordAll; }
  BaseNSCheckBox* m_pAudioEnableAll() const { return m_audioAll; }
  BaseNSComboBox* m_pPreAlarmAll() const { return m_preAll; }
  BaseNSComboBox* m_pPostAlarmAll() const { return m_postAll; }
  BaseNSComboBox* m_pHoldAlarmAll() const { return m_expiryAll; }
  BaseNSSwitch* m_pRecycleRecSwitch() const { return m_recycle; }

 private:
  template <typename T>
  static T* at(const std::array<QPointer<T>, kMax>& controls, int c) {
    return c >= 0 && c < kMax ? controls[static_cast<size_t>(c)].data() : nullptr;
  }
  void setRecordRowsEnabled(bool rows);

  RecordPageHost& m_host;
  configure::RecordBasicRecords m_basics;
  std::array<QPointer<BaseNSCheckBox>, kMax> m_recordChecks, m_audioChecks;
  std::array<QPointer<BaseNSComboBox>, kMax> m_preCombos, m_postCombos, m_expiryCombos;
  QPointer<BaseNSCheckBox> m_recordChooseAll, m_recordAll, m_audioAll;
  QPointer<BaseNSComboBox> m_preAll, m_postAll, m_expiryAll;
  QPointer<BaseNSSwitch> m_recycle;
};
