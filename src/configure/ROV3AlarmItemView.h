#pragma once

#include <QPointer>
#include <QString>

#include <array>

#include "configure/AlarmDialogHost.h"
#include "configure/AlarmTriggerDialog.h"
#include "configure/ConfigureItemBaseView.h"
#include "configure/MotionAreaDialog.h"
#include "configure/WeekScheduleBars.h"
#include "configure/records/AlarmPageBuffers.h"
#include "configure/records/AlarmSaveBlocks.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSLimitText.h"
#include "ui/BaseNSSwitch.h"
#include "ui/CHECKBOXNOTIFY.h"
#include "ui/COMBOBOXNOTIFY.h"

class MainViewInterface;

// The alarm page: one page object for the eight alarm entries (16 to 23):
// the motion, sensor and video-loss tables with their choose-all rows, the
// motion and sensor schedules, the other alarms with their dialog, the
// alarm outputs with the buzzer and the output schedule. Its buffers hold
// the recorder's alarm items; the area and trigger dialogs edit them, the
// sub-pages' saves send them.
class ROV3AlarmItemView : public ConfigureItemBaseView,
                          public COMBOBOXNOTIFY,
                          public CHECKBOXNOTIFY,
                          public AlarmDialogHost {
  Q_OBJECT
 public:
  static constexpr int kMax = configure::AlarmCounts::kMax;
  static constexpr double kRowHeight = 36;
  static constexpr int kMotionChooseAllTag = 1008;
  static constexpr int kSensorChooseAllTag = 2400;
  static constexpr int kTriggerAllTag = 1999;
  static constexpr int kTriggerButtonBase = 2000;
  static constexpr int kAreaButtonBase = 2100;
  static constexpr int kPtzTypeComboBase = 2200;
  static constexpr int kAreaChannelComboTag = 2300;
  static constexpr int kAreaSenseComboTag = 2301;
  static constexpr int kScheduleSourceComboTag = 2302;
  static constexpr int kScheduleCopyComboTag = 2303;

  explicit ROV3AlarmItemView(const platform::Rect& frame);
  ~ROV3AlarmItemView() override;

  // Hooks.
  void InitUI() override;
  void ShowSubItem(int tag) override;
  void QueryConfigureItem(bool defaults) override;
  void OnConfigureCommand(int item, const uint8_t* data, int length, int number) override;
  void SetupUI() override;
  void UpdateUI() override;
  void DefaultResponse() override;
  void SaveResponse() override;
  void DoCloseWork() override;
  void OnVideoDateFormatHead(int channel, const device::tagBITMAPINFOHEADER& format) override;
  void OnVideoDate(int channel, const uint8_t* data, int length, int64_t timeStamp, bool iFrame,
                   int32_t frameIndex) override;
  void UpdatePlayerChannel(int state) override;
  void CheckBoxNotify(int32_t tag) override;
  void ComboBoxNotify(int32_t tag) override;
  void CloseDelegate(int tag);

  // The three tables.
  void SetupMotionUI();
  void SetupSensorUI();
  void SetupVideoLossUI();
  void UpdateMotionUI();
  void UpdateSensorUI();
  void UpdateVideoLossUI() {}
  void SaveMotion();
  void SaveSensor();
  void SaveVideoLoss();

  // Other alarms.
  void SetupOtherUI();
  void UpdateOtherUI() {}
  void InitOtherAlarmTrigger(BaseNSButton* button);
  void SaveOtherAlarmTrigger();
  void CancelOtherAlarmTrigger();
  void SaveOther();

  // Outputs and buzzer.
  void SetupOutUI();
  void UpdateOutUI();
  void SaveOut();

  // Schedules.
  void SetupMotionScheduleUI() { SetupScheduleUI(17); }
  void SetupSensorScheduleUI() { SetupScheduleUI(19); }
  void SetupOutScheduleUI() { SetupScheduleUI(23); }
  void SetupScheduleUI(int tag);
  void UpdateMotionScheduleUI();
  void UpdateSensorScheduleUI() { UpdateMotionScheduleUI(); }
  void UpdateOutScheduleUI() { UpdateMotionScheduleUI(); }
  void SaveMotionSchedule() { SaveSchedule(17); }
  void SaveSensorSchedule() { SaveSchedule(19); }
  void SaveOutSchedule() { SaveSchedule(23); }
  void SaveSchedule(int tag);
  void SetDataToSchedule(int source);
  void SaveCurrentScheduleToChannel(int source);
  void CopyResponse();

  // The area and trigger dialogs.
  void AreaResponse(BaseNSButton* button);
  void InitAreaUI(int channel);
  void SaveArea() override;
  void CancelArea() override;
  void TriggerResponse(BaseNSButton* button);
  void InitTriggerUI(int source);
  void SaveTrigger() override;
  void CancelTrigger() override;
  ConfigureFrameInterface* DialogFrame() const override { return m_Parent(); }
  COMBOBOXNOTIFY* DialogComboOwner() override { return this; }
  MotionAreaDialog* m_pAreaView() const { return m_areaView; }
  AlarmTriggerDialog* triggerDialog() const { return m_triggerDialog; }

  // The counts as the frame and the main view tell them now, 0 to 32 each.
  configure::AlarmCounts counts() const;
  MainViewInterface* mainView() const;
  configure::AlarmPageBuffers& buffers() { return m_buffers; }
  const configure::AlarmPageBuffers& buffers() const { return m_buffers; }

  // For the dialogs, tests and the screenshot.
  QWidget* m_pBaseView() const { return m_content; }
  BaseNSLable* m_pTitleLable() const { return m_title; }
  BaseNSCheckBox* m_pMotionEnableCheck(int c) const { return at(m_motionEnable, c); }
  BaseNSComboBox* m_pMotionHoldTimeCombo(int c) const { return at(m_motionHold, c); }
  BaseNSButton* m_pMotionTriggerBtn(int c) const { return at(m_motionTrigger, c); }
  BaseNSButton* m_pMotionAreaBtn(int c) const { return at(m_motionArea, c); }
  BaseNSCheckBox* m_pMotionChooseAll() const { return m_motionChooseAll; }
  BaseNSCheckBox* m_pMotionEnableAll() const { return m_motionEnableAll; }
  BaseNSComboBox* m_pMotionHoldTimeAll() const { return m_motionHoldAll; }
  BaseNSCheckBox* m_pSensorEnable(int k) const { return at(m_sensorEnable, k); }
  BaseNSLimitText* m_pSensorName(int k) const { return at(m_sensorName, k); }
  BaseNSComboBox* m_pSensorType(int k) const { return at(m_sensorType, k); }
  BaseNSComboBox* m_pSensorHold(int k) const { return at(m_sensorHold, k); }
  BaseNSButton* m_pSensorTrigger(int k) const { return at(m_sensorTrigger, k); }
  BaseNSCheckBox* m_pSensorChooseAll() const { return m_sensorChooseAll; }
  BaseNSCheckBox* m_pSensorEnableAll() const { return m_sensorEnableAll; }
  BaseNSLimitText* m_pSensorNameAll() const { return m_sensorNameAll; }
  BaseNSComboBox* m_pSensorTypeAllCombo() const { return m_sensorTypeAll; }
  BaseNSComboBox* m_pSensorHoldAllCombo() const { return m_sensorHoldAll; }
  BaseNSButton* m_pSensorTriggerAllBtn() const { return m_sensorTriggerAll; }
  BaseNSButton* m_pLossTriggerBtn(int c) const { return at(m_lossTrigger, c); }
  BaseNSButton* otherButton(int t) const { return t >= 0 && t < 4 ? m_otherButtons[static_cast<size_t>(t)].data() : nullptr; }
  QWidget* m_pTriggerView() const { return m_triggerView; }
  int m_iTriggerChannel() const { return m_triggerChannel; }
  BaseNSSwitch* m_pTiggerBuzz() const { return m_triggerBuzz; }
  BaseNSSwitch* m_pTiggerEmail() const { return m_triggerEmail; }
  BaseNSCheckBox* m_pTiggerAlarmOut(int k) const { return at(m_triggerOut, k); }
  BaseNSComboBox* m_pTiggerDiskCombo() const { return m_triggerDisk; }
  BaseNSLimitText* m_pAlarmOutName(int k) const { return at(m_outName, k); }
  BaseNSComboBox* m_pAlarmOutTime(int k) const { return at(m_outHold, k); }
  BaseNSSwitch* m_pBuzzerEnable() const { return m_buzzerEnable; }
  BaseNSComboBox* m_pBuzzerHoldTimeCombo() const { return m_buzzerHold; }
  BaseNSSchedule* m_pScheduleView(int day) const;
  BaseNSComboBox* m_pScheduleChannelCombo() const { return m_scheduleSource; }
  BaseNSComboBox* m_pScheduleCopyCombo() const { return m_scheduleCopy; }
  int m_LastChooseChannel() const { return m_lastSource; }

 private:
  template <typename T>
  static T* at(const std::array<QPointer<T>, kMax>& controls, int k) {
    return k >= 0 && k < kMax ? controls[static_cast<size_t>(k)].data() : nullptr;
  }
  struct Table;
  // The title, the header and the scrolled rows (numbered unless told) of a
  // table over the content view above bottom points.
  Table buildTable(const char* titleKey, const std::vector<std::pair<const char*, double>>& columns, int rows,
                   double bottom = 0, bool numbered = true);
  void rowLabel(const Table& table, int row, const QString& title);
  BaseNSButton* tableButton(const Table& table, int column, int row, const char* key, int tag,
                            void (ROV3AlarmItemView::*action)(BaseNSButton*));
  void clearControls();
  void send(const configure::AlarmSaveBlocks::Result& result);
  void setMotionRowsEnabled(bool rows);
  void setSensorRowsEnabled(bool rows);
  static int scheduleItem(int tag);
  // The schedule reply held is the built schedule sub-page's.
  bool scheduleHeld() const;
  void ScheduleSourceChanged();
  void removeTriggerView();
  void DialogComboNotify(int32_t tag);
  void DetachDialogs();

  configure::AlarmPageBuffers m_buffers;

  // The overlays: the trigger or other-alarm dialog (one at a time) with its
  // source, and the area dialog.
  QPointer<QWidget> m_triggerView;
  int m_triggerChannel = 0;
  QPointer<MotionAreaDialog> m_areaView;
  QPointer<AlarmTriggerDialog> m_triggerDialog;

  QPointer<QWidget> m_content;
  QPointer<BaseNSLable> m_title;

  std::array<QPointer<BaseNSCheckBox>, kMax> m_motionEnable;
  std::array<QPointer<BaseNSComboBox>, kMax> m_motionHold;
  std::array<QPointer<BaseNSButton>, kMax> m_motionTrigger, m_motionArea;
  QPointer<BaseNSCheckBox> m_motionChooseAll, m_motionEnableAll;
  QPointer<BaseNSComboBox> m_motionHoldAll;

  std::array<QPointer<BaseNSCheckBox>, kMax> m_sensorEnable;
  std::array<QPointer<BaseNSLimitText>, kMax> m_sensorName;
  std::array<QPointer<BaseNSComboBox>, kMax> m_sensorType, m_sensorHold;
  std::array<QPointer<BaseNSButton>, kMax> m_sensorTrigger;
  QPointer<BaseNSCheckBox> m_sensorChooseAll, m_sensorEnableAll;
  QPointer<BaseNSLimitText> m_sensorNameAll;
  QPointer<BaseNSComboBox> m_sensorTypeAll, m_sensorHoldAll;
  QPointer<BaseNSButton> m_sensorTriggerAll;

  std::array<QPointer<BaseNSButton>, kMax> m_lossTrigger;

  std::array<QPointer<BaseNSButton>, 4> m_otherButtons;
  QPointer<BaseNSSwitch> m_triggerBuzz, m_triggerEmail;
  std::array<QPointer<BaseNSCheckBox>, kMax> m_triggerOut;
  QPointer<BaseNSComboBox> m_triggerDisk;

  std::array<QPointer<BaseNSLimitText>, kMax> m_outName;
  std::array<QPointer<BaseNSComboBox>, kMax> m_outHold;
  QPointer<BaseNSSwitch> m_buzzerEnable;
  QPointer<BaseNSComboBox> m_buzzerHold;

  WeekScheduleBars::Bars m_scheduleBars;
  QPointer<BaseNSComboBox> m_scheduleSource, m_scheduleCopy;
  int m_lastSource = 0;
};
