/*
 * Joins two roles in one object. The configure frame drives the page through the
 * ConfigureItemBaseView overrides, while the sub-pages, built with a reference to the page, can
 * reach the frame, the channel counts, the tip and the resource line through RecordPageHost. The
 * state of an entry lives in its sub-page; the accessors here forward to it and keep no copy.
 */
#pragma once

#include <QPointer>
#include <QString>

#include "configure/ConfigureItemBaseView.h"
#include "configure/RecordBasicView.h"
#include "configure/RecordMasterStreamView.h"
#include "configure/RecordOsdView.h"
#include "configure/RecordPageHost.h"
#include "configure/StreamTableView.h"
#include "configure/TouchPad.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSSwitch.h"

// The record page: the master stream of every channel (tag 10), the record
// settings (tag 11) and the overlays with their position dialog (tag 12),
// one page object for the three entries. The page holds the title, the
// resource line and the content view; each entry is a sub-page of its own
// that keeps its buffers while the operator moves between the entries.
class ROV3RecordItemView : public ConfigureItemBaseView, public RecordPageHost {
  Q_OBJECT
 public:
  // Upper bound for both RecordChannels and RecordAudioChannels, taken from the encode table so
  // that a device reporting more channels cannot push an index past what the table is made for.
  static constexpr int kMax = configure::StreamEncodeTable::kMaxChannels;
  // Aliases of the sub-pages' constants, as are the next three; a value is changed in the sub-page
  // and follows here.
  static constexpr int kRecordChooseAllTag = RecordBasicView::kChooseAllTag;
  static constexpr int kOsdChooseAllTag = RecordOsdView::kChooseAllTag;
  static constexpr int kCameraButtonBase = RecordOsdView::kCameraButtonBase;
  static constexpr int kTimestampButtonBase = RecordOsdView::kTimestampButtonBase;

  explicit ROV3RecordItemView(const platform::Rect& frame);
  ~ROV3RecordItemView() override;

  // Has to run before SetupUI, because it adds the title strip to m_fTopPosition, from which the
  // content's height is worked out.
  void InitUI() override;
  void ShowSubItem(int tag) override;
  void QueryConfigureItem(bool defaults) override;
  void OnConfigureCommand(int item, const uint8_t* data, int length, int number) override;
  // Deletes and rebuilds the content on each call, so a control pointer fetched earlier through
  // the accessors below must be fetched again afterwards.
  void SetupUI() override;
  // Refreshes the selected sub-page in place; the content widget stays the same.
  void UpdateUI() override;
  PageSaveBlock SaveBlock() override;
  std::vector<int> neededCapabilities() const override;
  void DefaultResponse() override;
  void DoCloseWork() override;
  // Takes the tag as an argument, so it can detach an entry other than the selected one;
  // DoCloseWork passes the selected tag.
  void CloseDelegate(int tag);
  // The overlays' position dialog.
  void PositonSetResponse(BaseNSButton* button) { m_osdView.PositonSetResponse(button); }
  void SavePosition() { m_osdView.positionDialog().SavePosition(); }
  // Also called by SetupUI when the dialog is still open as the content is about to be replaced.
  void CancelSavePositon() { m_osdView.positionDialog().CancelSavePositon(); }

  // What the sub-pages are given.
  ConfigureFrameInterface* RecordFrame() const override { return m_Parent(); }
  // Gives 0 without a frame, so loops over the channels then run zero times.
  int RecordChannels() const override;
  int RecordAudioChannels() const override;
  void ShowRecordTip(const QString& text) override { UpdateInformation(text); }
  void ShowRecordResource(const QString& text) override;

  // For tests and the screenshot.
  BaseNSLable* m_pTitleLable() const { return m_title; }
  BaseNSLable* m_pResourceLable() const { return m_resource; }
  // Null until the first SetupUI, and a different widget after each later one.
  QWidget* m_pBaseView() const { return m_content; }
  StreamTableView& streamView() { return m_master.view(); }
  // Not const: a change made through this reference acts on the table itself, whereas
  // streamBuffers allows reading only.
  configure::StreamEncodeTable& streamTable() { return m_master.table(); }
  const configure::StreamEncodeBuffers& streamBuffers() const { return m_master.buffers(); }
  const configure::OsdRecords& osdRecords() const { return m_osdView.osdRecords(); }
  BaseNSCheckBox* m_pRecordEnableCheck(int c) const { return m_basicView.m_pRecordEnableCheck(c); }
  BaseNSCheckBox* m_pAuidoEnableCheck(int c) const { return m_basicView.m_pAuidoEnableCheck(c); }
  BaseNSComboBox* m_pPreAlarmCombo(int c) const { return m_basicView.m_pPreAlarmCombo(c); }
  BaseNSComboBox* m_pPostAlarmCombo(int c) const { return m_basicView.m_pPostAlarmCombo(c); }
  BaseNSComboBox* m_pExpiredCombo(int c) const { return m_basicView.m_pExpiredCombo(c); }
  BaseNSCheckBox* m_pRecordBasicChooseAll() const { return m_basicView.m_pRecordBasicChooseAll(); }
  BaseNSCheckBox* m_pRecordEnableAll() const { return m_basicView.m_pRecordEnableAll(); }
  BaseNSCheckBox* m_pAudioEnableAll() const { return m_basicView.m_pAudioEnableAll(); }
  BaseNSComboBox* m_pPreAlarmAll() const { return m_basicView.m_pPreAlarmAll(); }
  BaseNSComboBox* m_pPostAlarmAll() const { return m_basicView.m_pPostAlarmAll(); }
  BaseNSComboBox* m_pHoldAlarmAll() const { return m_basicView.m_pHoldAlarmAll(); }
  BaseNSSwitch* m_pRecycleRecSwitch() const { return m_basicView.m_pRecycleRecSwitch(); }
  BaseNSCheckBox* m_pCameraName(int c) const { return m_osdView.m_pCameraName(c); }
  BaseNSCheckBox* m_pTimestamp(int c) const { return m_osdView.m_pTimestamp(c); }
  // Channel c's buttons; c = N for the choose-all row.
  BaseNSButton* cameraButton(int c) const { return m_osdView.cameraButton(c); }
  BaseNSButton* timestampButton(int c) const { return m_osdView.timestampButton(c); }
  BaseNSCheckBox* m_pOSDChooseAll() const { return m_osdView.m_pOSDChooseAll(); }
  BaseNSCheckBox* m_pCameraNameAll() const { return m_osdView.m_pCameraNameAll(); }
  BaseNSCheckBox* m_pTimestampAll() const { return m_osdView.m_pTimestampAll(); }
  QWidget* m_pTouchPadBaseView() const { return m_osdView.positionDialog().m_pTouchPadBaseView(); }
  TouchPad* m_pTouchPadView() const { return m_osdView.positionDialog().m_pTouchPadView(); }
  BaseNSLable* m_pChannelLable() const { return m_osdView.positionDialog().m_pChannelLable(); }
  BaseNSLable* m_pHLable() const { return m_osdView.positionDialog().m_pHLable(); }
  BaseNSLable* m_pVLable() const { return m_osdView.positionDialog().m_pVLable(); }

 private:
  // The sub-pages receive the page while it is still being constructed. Their constructors may
  // keep the reference but must not call ShowRecordResource, which reads m_resource, a member
  // declared further down and not yet initialised at that point.
  RecordMasterStreamView m_master{*this};
  RecordBasicView m_basicView{*this};
  RecordOsdView m_osdView{*this};

  // These three do not own their widgets: the page does, as Qt parent. A QPointer turns null when
  // its widget is deleted, which the null checks in the methods rely on.
  QPointer<BaseNSLable> m_title;
  QPointer<BaseNSLable> m_resource;
  QPointer<QWidget> m_content;
  double m_fBasicViewInitHeight = 0;
};
