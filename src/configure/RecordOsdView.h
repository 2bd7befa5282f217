#pragma once

#include <QList>
#include <QPointer>

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "configure/OsdPositionDialog.h"
#include "configure/records/OsdRecords.h"
#include "configure/records/StreamEncodeTable.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/CHECKBOXNOTIFY.h"

class QWidget;
class RecordPageHost;

// The record page's overlays sub-page (tag 12): per channel whether the
// recorder writes the camera name and the time stamp into the picture, a
// key to each one's position dialog, and a choose-all row.
class RecordOsdView : public CHECKBOXNOTIFY {
 public:
  static constexpr int kMax = configure::StreamEncodeTable::kMaxChannels;
  static constexpr int kChooseAllTag = 1005;
  static constexpr int kCameraButtonBase = 3000;
  static constexpr int kTimestampButtonBase = 3100;

  explicit RecordOsdView(RecordPageHost& host) : m_host(host), m_dialog(host, m_osd) {}

  bool take(int item, std::span<const uint8_t> payload) { return m_osd.take(item, payload); }
  static QList<int> QueryItems() { return {configure::OsdRecords::kTimestampItem, configure::OsdRecords::kCameraItem}; }

  void SetupOSDUI(QWidget* content);
  void UpdateOSDUI();
  // The sub-page's save block; none when it cannot be written.
  std::optional<std::vector<uint8_t>> SaveOSD();
  // Which item each control shows (the page's showsItem).
  std::vector<std::pair<int, QWidget*>> itemControls() const;
  void PositonSetResponse(BaseNSButton* button);
  // The choose-all box and the position pad report no more.
  void detach();
  void CheckBoxNotify(int32_t tag) override;

  const configure::OsdRecords& osdRecords() const { return m_osd; }
  OsdPositionDialog& positionDialog() { return m_dialog; }
  const OsdPositionDialog& positionDialog() const { return m_dialog; }
  BaseNSCheckBox* m_pCameraName(int c) const { return at(m_cameraChecks, c); }
  BaseNSCheckBox* m_pTimestamp(int c) const { return at(m_stampChecks, c); }
  // Channel c's keys; c = N for the choose-all row.
  BaseNSButton* cameraButton(int c) const;
  BaseNSButton* timestampButton(int c) const;
  BaseNSCheckBox* m_pOSDChooseAll() const { return m_osdChooseAll; }
  BaseNSCheckBox* m_pCameraNameAll() const { return m_cameraAll; }
  BaseNSCheckBox* m_pTimestampAll() const { return m_stampAll; }

 private:
  template <typename T>
  static T* at(const std::array<QPointer<T>, kMax>& controls, int c) {
    return c >= 0 && c < kMax ? controls[static_cast<size_t>(c)].data() : nullptr;
  }
  BaseNSButton* osdButton(BaseNSButton* button, int tag);

  RecordPageHost& m_host;
  configure::OsdRecords m_osd;
  OsdPositionDialog m_dialog;
  QPointer<QWidget> m_content;
  std::array<QPointer<BaseNSCheckBox>, kMax> m_cameraChecks, m_stampChecks;
  std::array<QPointer<BaseNSButton>, kMax + 1> m_cameraButtons, m_stampButtons;
  QPointer<BaseNSCheckBox> m_osdChooseAll, m_cameraAll, m_stampAll;
};
