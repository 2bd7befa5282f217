#pragma once

#include <QPointer>
#include <QString>

#include <array>

#include "configure/ConfigureItemBaseView.h"
#include "configure/StreamTableView.h"
#include "configure/TOUCHPADMESSAGE.h"
#include "configure/records/OsdRecords.h"
#include "configure/records/RecordBasicRecords.h"
#include "configure/records/StreamEncodeBuffers.h"
#include "configure/records/StreamEncodeTable.h"
#include "configure/TouchPad.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSSwitch.h"
#include "ui/CHECKBOXNOTIFY.h"

class MainViewInterface;

// The record page: the master stream of every channel (tag 10), the record
// settings (tag 11) and the overlays with their position dialog (tag 12),
// one page object for the three entries.
class ROV3RecordItemView : public ConfigureItemBaseView, public CHECKBOXNOTIFY, public TOUCHPADMESSAGE {
  Q_OBJECT
 public:
  static constexpr int kMax = configure::StreamEncodeTable::kMaxChannels;
  static constexpr int kRecordChooseAllTag = 1004;
  static constexpr int kOsdChooseAllTag = 1005;
  static constexpr int kCameraButtonBase = 3000;
  static constexpr int kTimestampButtonBase = 3100;

  explicit ROV3RecordItemView(const platform::Rect& frame);
  ~ROV3RecordItemView() override;

  void InitUI() override;
  void ShowSubItem(int tag) override;
  void QueryConfigureItem(bool defaults) override;
  void OnConfigureCommand(int item, const uint8_t* data, int length, int number) override;
  void SetupUI() override;
  void UpdateUI() override;
  void SaveResponse() override;
  void DefaultResponse() override;
  void DoCloseWork() override;
  void CheckBoxNotify(int32_t tag) override;
  void OnTouchMessage(QPointF point) override;

  void SetupMasterStreamUI();
  void UpdateMasterStreamUI();
  void SaveMasterStream();
  void SetupRecordBasicUI();
  void UpdateRecordBasicUI();
  void SaveRecordBasic();
  void SetupOSDUI();
  void UpdateOSDUI();
  void SaveOSD();
  void PositonSetResponse(BaseNSButton* button);
  void InitPositionTouchPadUI(double height);
  void SavePosition();
  void CancelSavePositon();
  void CloseDelegate(int tag);

  // For tests and the screenshot.
  BaseNSLable* m_pTitleLable() const { return m_title; }
  BaseNSLable* m_pResourceLable() const { return m_resource; }
  QWidget* m_pBaseView() const { return m_content; }
  StreamTableView& streamView() { return m_view; }
  configure::StreamEncodeTable& streamTable() { return m_table; }
  const configure::StreamEncodeBuffers& streamBuffers() const { return m_stream; }
  const configure::OsdRecords& osdRecords() const { return m_osd; }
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
  BaseNSCheckBox* m_pCameraName(int c) const { return at(m_cameraChecks, c); }
  BaseNSCheckBox* m_pTimestamp(int c) const { return at(m_stampChecks, c); }
  // Channel c's buttons; c = N for the choose-all row.
  BaseNSButton* cameraButton(int c) const;
  BaseNSButton* timestampButton(int c) const;
  BaseNSCheckBox* m_pOSDChooseAll() const { return m_osdChooseAll; }
  BaseNSCheckBox* m_pCameraNameAll() const { return m_cameraAll; }
  BaseNSCheckBox* m_pTimestampAll() const { return m_stampAll; }
  QWidget* m_pTouchPadBaseView() const { return m_padBase; }
  TouchPad* m_pTouchPadView() const { return m_pad; }
  BaseNSLable* m_pChannelLable() const { return m_padTitle; }
  BaseNSLable* m_pHLable() const { return m_hLabel; }
  BaseNSLable* m_pVLable() const { return m_vLabel; }

 private:
  template <typename T>
  static T* at(const std::array<QPointer<T>, kMax>& controls, int c) {
    return c >= 0 && c < kMax ? controls[static_cast<size_t>(c)].data() : nullptr;
  }
  MainViewInterface* mainView() const;
  int channels() const;
  int audioChannels() const;
  void showResource();
  void send(const std::optional<std::vector<uint8_t>>& block);
  void setRecordRowsEnabled(bool rows);
  BaseNSButton* osdButton(BaseNSButton* button, int tag);

  configure::StreamEncodeBuffers m_stream{configure::StreamEncodeBuffers::kMasterItem};
  configure::StreamEncodeTable m_table;
  StreamTableView m_view;
  configure::RecordBasicRecords m_basics;
  configure::OsdRecords m_osd;

  QPointer<BaseNSLable> m_title;
  QPointer<BaseNSLable> m_resource;
  QPointer<QWidget> m_content;
  double m_fBasicViewInitHeight = 0;

  std::array<QPointer<BaseNSCheckBox>, kMax> m_recordChecks, m_audioChecks;
  std::array<QPointer<BaseNSComboBox>, kMax> m_preCombos, m_postCombos, m_expiryCombos;
  QPointer<BaseNSCheckBox> m_recordChooseAll, m_recordAll, m_audioAll;
  QPointer<BaseNSComboBox> m_preAll, m_postAll, m_expiryAll;
  QPointer<BaseNSSwitch> m_recycle;

  std::array<QPointer<BaseNSCheckBox>, kMax> m_cameraChecks, m_stampChecks;
  std::array<QPointer<BaseNSButton>, kMax + 1> m_cameraButtons, m_stampButtons;
  QPointer<BaseNSCheckBox> m_osdChooseAll, m_cameraAll, m_stampAll;

  QPointer<QWidget> m_padBase;
  QPointer<TouchPad> m_pad;
  QPointer<BaseNSLable> m_padTitle, m_hLabel, m_vLabel;
};
