/*
 * Declares the alarm page, which stands between the configuration frame, the alarm sub-pages and
 * their dialogs. The sub-pages are members built with a reference to the page and ask it for the
 * buffers, the counts and the frame through AlarmSubPageHost; the dialogs are created on demand
 * and report back through AlarmDialogHost. The frame drives the hooks: select, query, take
 * replies, set up, update, save, close. Controls exist only for the sub-page built last, so the
 * accessors reflect the page's present state and not a fixed set of widgets.
 */
#pragma once

#include <QPointer>

#include "configure/AlarmDialogHost.h"
#include "configure/AlarmOutTable.h"
#include "configure/AlarmScheduleView.h"
#include "configure/AlarmSubPageHost.h"
#include "configure/AlarmTriggerDialog.h"
#include "configure/ConfigureItemBaseView.h"
#include "configure/MotionAlarmTable.h"
#include "configure/MotionAreaDialog.h"
#include "configure/OtherAlarmDialog.h"
#include "configure/OtherAlarmTable.h"
#include "configure/SensorAlarmTable.h"
#include "configure/VideoLossAlarmTable.h"
#include "configure/records/AlarmPageBuffers.h"
#include "configure/records/AlarmSaveBlocks.h"
#include "device/MediaEvents.h"
#include "ui/COMBOBOXNOTIFY.h"

class MainViewInterface;

// The alarm page: one page object for the eight alarm entries (16 to 23).
// It holds the recorder's alarm items in its buffers and hosts the
// sub-page built now (the motion, sensor and video-loss tables, the motion,
// sensor and output schedules, the other alarms, the outputs with the
// buzzer) and the dialog open over it (motion area, trigger or other
// alarm); the dialogs edit the buffers, the sub-pages' saves send them.
class ROV3AlarmItemView : public ConfigureItemBaseView,
                          public device::MediaEvents,
                          public COMBOBOXNOTIFY,
                          public AlarmDialogHost,
                          public AlarmSubPageHost {
  Q_OBJECT
 public:
  // The upper limit for trigger sources; InitTriggerUI accepts 0 to kMax - 1.
  static constexpr int kMax = configure::AlarmCounts::kMax;
  // The tags below are taken from the classes that own the controls, so a change there reaches
  // this page's tag arithmetic without a second edit.
  static constexpr int kMotionChooseAllTag = MotionAlarmTable::kChooseAllTag;
  static constexpr int kSensorChooseAllTag = SensorAlarmTable::kChooseAllTag;
  static constexpr int kTriggerAllTag = SensorAlarmTable::kTriggerAllTag;
  // A base: the row is added to it, and TriggerResponse subtracts it again to find the source.
  static constexpr int kTriggerButtonBase = MotionAlarmTable::kTriggerButtonBase;
  static constexpr int kAreaButtonBase = MotionAlarmTable::kAreaButtonBase;
  // Also a base, with one tag per channel. The range from here up to the channel count must stay
  // clear of the other combo tags handled in ComboBoxNotify.
  static constexpr int kPtzTypeComboBase = AlarmTriggerDialog::kTypeComboTag;
  static constexpr int kAreaChannelComboTag = MotionAreaDialog::kChannelComboTag;
  static constexpr int kAreaSenseComboTag = MotionAreaDialog::kSensitivityComboTag;
  static constexpr int kScheduleSourceComboTag = AlarmScheduleView::kSourceComboTag;
  static constexpr int kScheduleCopyComboTag = AlarmScheduleView::kCopyComboTag;

  explicit ROV3AlarmItemView(const platform::Rect& frame);
  ~ROV3AlarmItemView() override;

  // Hooks.
  void InitUI() override;
  // Selects an entry and queries its items; it builds no controls, which is left to SetupUI.
  void ShowSubItem(int tag) override;
  // With defaults set, the device's default values are asked for instead of the current ones.
  // DefaultResponse uses this for the selected sub-page.
  void QueryConfigureItem(bool defaults) override;
  // Only stores the reply in the buffers and touches no control; the values are shown by SetupUI
  // or UpdateUI.
  void OnConfigureCommand(int item, const uint8_t* data, int length, int number) override;
  void SetupUI() override;
  void UpdateUI() override;
  void DefaultResponse() override;
  // Gives the block of the selected sub-page, a refusal with a message key, or an unwritable block
  // if there is nothing to send.
  PageSaveBlock SaveBlock() override;
  void DoCloseWork() override;
  // The device's media, for the preview tile.
  void OnVideoFrame(const device::VideoFrame& frame) override;
  void OnVideoFormat(const device::VideoFormat& format) override;
  void OnAudioFormat(const device::AudioFormat& format) override;
  void OnAudioBlock(const device::AudioBlock& block) override;
  void UpdatePlayerChannel(int state) override;
  // The dialogs' combos; the schedule's source chooser (2302) reports to
  // its sub-page and is passed on to it from here as well.
  void ComboBoxNotify(int32_t tag) override;
  // Detaches the sub-page of the tag and closes its dialogs' links to the page. It has to run
  // while the sub-page's controls still exist.
  void CloseDelegate(int tag);

  // Other alarms' dialog.
  void InitOtherAlarmTrigger(BaseNSButton* button) override;
  // Copies the dialog's values into the buffers and closes it. Nothing goes to the device until
  // the sub-page is saved.
  void SaveOtherAlarmTrigger() override;
  void CancelOtherAlarmTrigger() override;

  // Schedules.
  void CopyResponse() { m_schedule.CopyResponse(); }

  // The area and trigger dialogs.
  void AreaResponse(BaseNSButton* button) override;
  // Opens the area dialog for a channel from 0 to the channel count - 1; other channels are
  // ignored. An open dialog is closed first.
  void InitAreaUI(int channel);
  // Hands the Save to the dialog and closes nothing itself, unlike SaveTrigger.
  void SaveArea() override;
  void CancelArea() override;
  void TriggerResponse(BaseNSButton* button) override;
  // The source is a row's index or AlarmTriggerForm::kAllSensors, which opens one dialog for all
  // sensors.
  void InitTriggerUI(int source);
  void SaveTrigger() override;
  void CancelTrigger() override;
  // May be null when the page has no parent frame, just as SubPageFrame may.
  ConfigureFrameInterface* DialogFrame() const override { return m_Parent(); }
  COMBOBOXNOTIFY* DialogComboOwner() override { return this; }
  // Null while no area dialog is open; the same holds for the two dialog accessors after it.
  MotionAreaDialog* m_pAreaView() const { return m_areaView; }
  AlarmTriggerDialog* triggerDialog() const { return m_triggerDialog; }
  OtherAlarmDialog* otherDialog() const { return m_otherDialog; }

  // The counts as the frame and the main view tell them now, 0 to 32 each.
  configure::AlarmCounts counts() const override;
  // Reached through the parent frame, and null without one.
  MainViewInterface* mainView() const;
  configure::AlarmPageBuffers& buffers() override { return m_buffers; }
  const configure::AlarmPageBuffers& buffers() const { return m_buffers; }
  ConfigureFrameInterface* SubPageFrame() const override { return m_Parent(); }
  // The sub-page that was built last, which can differ from the selected one until SetupUI has
  // run.
  int LastTableIndex() const override { return m_iLastTableIndex; }

  // The sub-pages.
  MotionAlarmTable& motionTable() { return m_motion; }
  SensorAlarmTable& sensorTable() { return m_sensor; }
  VideoLossAlarmTable& videoLossTable() { return m_videoLoss; }
  OtherAlarmTable& otherTable() { return m_other; }
  AlarmOutTable& outTable() { return m_out; }
  AlarmScheduleView& scheduleView() { return m_schedule; }

  // For the dialogs, tests and the screenshot.
  QWidget* m_pBaseView() const { return m_content; }
  BaseNSLable* m_pTitleLable() const { return m_title; }
  // From here on the accessors pass straight through to the sub-pages, under the names the page's
  // callers use.
  BaseNSCheckBox* m_pMotionEnableCheck(int c) const { return m_motion.m_pMotionEnableCheck(c); }
  BaseNSComboBox* m_pMotionHoldTimeCombo(int c) const { return m_motion.m_pMotionHoldTimeCombo(c); }
  BaseNSButton* m_pMotionTriggerBtn(int c) const { return m_motion.m_pMotionTriggerBtn(c); }
  BaseNSButton* m_pMotionAreaBtn(int c) const { return m_motion.m_pMotionAreaBtn(c); }
  BaseNSCheckBox* m_pMotionChooseAll() const { return m_motion.m_pMotionChooseAll(); }
  BaseNSCheckBox* m_pMotionEnableAll() const { return m_motion.m_pMotionEnableAll(); }
  BaseNSComboBox* m_pMotionHoldTimeAll() const { return m_motion.m_pMotionHoldTimeAll(); }
  BaseNSCheckBox* m_pSensorEnable(int k) const { return m_sensor.m_pSensorEnable(k); }
  BaseNSLimitText* m_pSensorName(int k) const { return m_sensor.m_pSensorName(k); }
  BaseNSComboBox* m_pSensorType(int k) const { return m_sensor.m_pSensorType(k); }
  BaseNSComboBox* m_pSensorHold(int k) const { return m_sensor.m_pSensorHold(k); }
  BaseNSButton* m_pSensorTrigger(int k) const { return m_sensor.m_pSensorTrigger(k); }
  BaseNSCheckBox* m_pSensorChooseAll() const { return m_sensor.m_pSensorChooseAll(); }
  BaseNSCheckBox* m_pSensorEnableAll() const { return m_sensor.m_pSensorEnableAll(); }
  BaseNSLimitText* m_pSensorNameAll() const { return m_sensor.m_pSensorNameAll(); }
  BaseNSComboBox* m_pSensorTypeAllCombo() const { return m_sensor.m_pSensorTypeAllCombo(); }
  BaseNSComboBox* m_pSensorHoldAllCombo() const { return m_sensor.m_pSensorHoldAllCombo(); }
  BaseNSButton* m_pSensorTriggerAllBtn() const { return m_sensor.m_pSensorTriggerAllBtn(); }
  BaseNSButton* m_pLossTriggerBtn(int c) const { return m_videoLoss.m_pLossTriggerBtn(c); }
  BaseNSButton* otherButton(int t) const { return m_other.otherButton(t); }
  QWidget* m_pTriggerView() const { return m_triggerView; }
  // The source or alarm type of the dialog opened last. It is not reset on closing, so it means
  // something only while m_pTriggerView is not null.
  int m_iTriggerChannel() const { return m_triggerChannel; }
  // The four m_pTigger accessors belong to the other-alarm dialog and give null while it is
  // closed.
  BaseNSSwitch* m_pTiggerBuzz() const { return m_otherDialog ? m_otherDialog->m_pTiggerBuzz() : nullptr; }
  BaseNSSwitch* m_pTiggerEmail() const { return m_otherDialog ? m_otherDialog->m_pTiggerEmail() : nullptr; }
  BaseNSCheckBox* m_pTiggerAlarmOut(int k) const {
    return m_otherDialog ? m_otherDialog->m_pTiggerAlarmOut(k) : nullptr;
  }
  BaseNSComboBox* m_pTiggerDiskCombo() const { return m_otherDialog ? m_otherDialog->m_pTiggerDiskCombo() : nullptr; }
  BaseNSLimitText* m_pAlarmOutName(int k) const { return m_out.m_pAlarmOutName(k); }
  BaseNSComboBox* m_pAlarmOutTime(int k) const { return m_out.m_pAlarmOutTime(k); }
  BaseNSSwitch* m_pBuzzerEnable() const { return m_out.m_pBuzzerEnable(); }
  BaseNSComboBox* m_pBuzzerHoldTimeCombo() const { return m_out.m_pBuzzerHoldTimeCombo(); }
  BaseNSSchedule* m_pScheduleView(int day) const { return m_schedule.m_pScheduleView(day); }
  BaseNSComboBox* m_pScheduleChannelCombo() const { return m_schedule.m_pScheduleChannelCombo(); }
  BaseNSComboBox* m_pScheduleCopyCombo() const { return m_schedule.m_pScheduleCopyCombo(); }
  int m_LastChooseChannel() const { return m_schedule.m_LastChooseChannel(); }

 private:
  void clearControls();
  // Shared by the sub-pages' saves, so that each fault is answered alike wherever it comes from.
  PageSaveBlock saveBlockOf(const configure::AlarmSaveBlocks::Result& result);
  void removeTriggerView();
  void DialogComboNotify(int32_t tag);
  void DetachDialogs();

  // Declared ahead of the sub-pages, so it is constructed before them and destroyed after them;
  // they reach it through the page they are given.
  configure::AlarmPageBuffers m_buffers;

  // The sub-pages; only the one built last has controls.
  MotionAlarmTable m_motion{*this};
  SensorAlarmTable m_sensor{*this};
  VideoLossAlarmTable m_videoLoss{*this};
  OtherAlarmTable m_other{*this};
  AlarmOutTable m_out{*this};
  AlarmScheduleView m_schedule{*this};

  // The overlays: the trigger or other-alarm dialog (one at a time) with its
  // source, and the area dialog.
  QPointer<QWidget> m_triggerView;
  // Holds a channel, a sensor, kAllSensors or an other-alarm type, depending on which dialog was
  // opened.
  int m_triggerChannel = 0;
  // QPointers, because the widgets can be destroyed along with their parent; the pointer then
  // reads null instead of dangling.
  QPointer<MotionAreaDialog> m_areaView;
  QPointer<AlarmTriggerDialog> m_triggerDialog;
  QPointer<OtherAlarmDialog> m_otherDialog;

  // The parent of the sub-page's controls, replaced on every SetupUI and hidden while the area or
  // trigger dialog covers it.
  QPointer<QWidget> m_content;
  QPointer<BaseNSLable> m_title;
};
