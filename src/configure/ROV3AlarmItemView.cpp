/*
 * Runs the alarm page around one set of buffers: device replies are stored there, the selected
 * sub-page and the dialogs work on them, and a Save turns the sub-page into a block to send.
 * ShowSubItem only stores the tag and queries; SetupUI later tears down the old controls and
 * builds the new ones, and UpdateUI passes on to the sub-pages that show values. Between
 * ShowSubItem and SetupUI, m_iSelectSubItem names the entry asked for while m_iLastTableIndex
 * still names the one built. Media events are handed to the area dialog while it exists.
 */
#include "configure/ROV3AlarmItemView.h"

#include "configure/ConfigureFrameInterface.h"
#include "configure/records/ConfigPageTag.h"
#include "configure/records/ConfigureLog.h"
#include "pages/MainViewInterface.h"
#include "pages/ReplyBytes.h"
#include "platform/ViewFrame.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"

using configure::AlarmCounts;
using configure::AlarmPageBuffers;
using configure::AlarmSaveBlocks;
using configure::ConfigPageTag;

// Both tags start on the motion table. If another entry is shown first, SetupUI sees a difference
// and detaches the motion table, although it was never built.
ROV3AlarmItemView::ROV3AlarmItemView(const platform::Rect& frame) : ConfigureItemBaseView(frame) {
  m_iSelectSubItem = ConfigPageTag::AlarmMotion;
  m_iLastTableIndex = ConfigPageTag::AlarmMotion;
}

ROV3AlarmItemView::~ROV3AlarmItemView() { qCInfo(lcConfigure) << "alarm delloc"; }

MainViewInterface* ROV3AlarmItemView::mainView() const { return m_Parent() ? m_Parent()->m_Parent() : nullptr; }

// Asked afresh on each call rather than stored, so callers work with the numbers the frame reports
// at that moment. Without a parent the counts are the default ones, and without a main view the
// sensors count as 0.
AlarmCounts ROV3AlarmItemView::counts() const {
  if (!m_Parent()) return {};
  MainViewInterface* main = mainView();
  const long sensors = main ? main->GetSensorOutCount(m_Parent()->m_strDeviceUUID()) : 0;
  return AlarmCounts::clamped(m_Parent()->m_lVideoChannelCount(), sensors, m_Parent()->m_lAlarmCount(),
                              m_Parent()->m_bNVRDevice());
}

// ---- life cycle

void ROV3AlarmItemView::InitUI() { m_iLastTableIndex = ConfigPageTag::AlarmMotion; }

void ROV3AlarmItemView::ShowSubItem(int tag) {
  // Set before the query, because the list of items to ask for depends on the selected tag.
  m_iSelectSubItem = tag;
  QueryConfigureItem(false);
}

void ROV3AlarmItemView::QueryConfigureItem(bool defaults) {
  const QList<int> items = m_buffers.queryList(m_iSelectSubItem, defaults);
  if (m_Parent()) m_Parent()->QuertyConfigureItem(items, defaults);
}

// The reply is read with the counts valid when it arrives, not those from the time of the query.
void ROV3AlarmItemView::OnConfigureCommand(int item, const uint8_t* data, int length, int /*number*/) {
  m_buffers.take(item, replyBytes(data, length), counts());
}

void ROV3AlarmItemView::clearControls() {
  m_motion.Clear();
  m_sensor.Clear();
  m_videoLoss.Clear();
  m_other.Clear();
  m_out.Clear();
  m_schedule.Clear();
}

void ROV3AlarmItemView::SetupUI() {
  // Detaching needs the old controls, so it comes before the content is deleted. At this point
  // m_iLastTableIndex still names the sub-page they belong to.
  if (m_iLastTableIndex != m_iSelectSubItem) CloseDelegate(m_iLastTableIndex);
  m_iLastTableIndex = m_iSelectSubItem;
  // Every rebuild, of the same sub-page too, ends the open dialogs first:
  // the area dialog stops its stream as its Cancel would.
  DetachDialogs();
  removeTriggerView();
  // Deleted at once, not later, so that the old child controls are gone before new ones are built.
  // The QPointer turns null by itself, and on the first call the delete of null does nothing.
  delete m_content.data();
  // All six are cleared, whichever was built, so that no sub-page keeps references to controls of
  // the deleted content.
  clearControls();
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  m_content = new BaseView_UI({30, 0, bounds.width - 60, bounds.height - m_fTopPosition - 10});
  platform::ViewFrame::addSubview(this, m_content);
  m_content->show();
  switch (m_iSelectSubItem) {
    case ConfigPageTag::AlarmMotion:
      m_title = m_motion.Setup(m_content);
      showsItems(m_motion.ItemControls());
      break;
    case ConfigPageTag::AlarmSensor:
      m_title = m_sensor.Setup(m_content);
      showsItems(m_sensor.ItemControls());
      break;
    case ConfigPageTag::AlarmVideoLoss:
      m_title = m_videoLoss.Setup(m_content);
      showsItems(m_videoLoss.ItemControls());
      break;
    case ConfigPageTag::AlarmOther:
      m_title = m_other.Setup(m_content);
      showsItems(m_other.ItemControls());
      break;
    case ConfigPageTag::AlarmOut:
      m_title = m_out.Setup(m_content);
      showsItems(m_out.ItemControls());
      break;
    case ConfigPageTag::AlarmMotionSchedule:
    case ConfigPageTag::AlarmSensorSchedule:
    case ConfigPageTag::AlarmOutSchedule: m_title = m_schedule.Setup(m_content, m_iSelectSubItem); break;
    default: break;
  }
}

void ROV3AlarmItemView::UpdateUI() {
  switch (m_iSelectSubItem) {
    case ConfigPageTag::AlarmMotion: m_motion.Update(); break;
    case ConfigPageTag::AlarmSensor: m_sensor.Update(); break;
    case ConfigPageTag::AlarmOut: m_out.Update(); break;
    case ConfigPageTag::AlarmMotionSchedule:
    case ConfigPageTag::AlarmSensorSchedule:
    case ConfigPageTag::AlarmOutSchedule: m_schedule.Update(); break;
    default: break;  // the video-loss and other alarms' rows show no values
  }
}

void ROV3AlarmItemView::DefaultResponse() { QueryConfigureItem(true); }

PageSaveBlock ROV3AlarmItemView::SaveBlock() {
  switch (m_iSelectSubItem) {
    case ConfigPageTag::AlarmMotion: return saveBlockOf(m_motion.Save());
    case ConfigPageTag::AlarmSensor: return saveBlockOf(m_sensor.Save());
    case ConfigPageTag::AlarmVideoLoss: return saveBlockOf(m_videoLoss.Save());
    case ConfigPageTag::AlarmOther: return saveBlockOf(m_other.Save());
    case ConfigPageTag::AlarmOut: return saveBlockOf(m_out.Save());
    case ConfigPageTag::AlarmMotionSchedule:
    case ConfigPageTag::AlarmSensorSchedule:
    case ConfigPageTag::AlarmOutSchedule:
      // Unlike the tables' saves, the schedule's may give no result at all; that counts as nothing
      // to write.
      if (const auto result = m_schedule.Save(m_iSelectSubItem)) return saveBlockOf(*result);
      return PageSaveBlock::unwritable();
    default: return PageSaveBlock::unwritable();
  }
}

void ROV3AlarmItemView::DoCloseWork() { CloseDelegate(m_iSelectSubItem); }

// Takes the tag as an argument because SetupUI closes the previous sub-page when m_iSelectSubItem
// already names the next one. Tags without a case have no sub-page to detach, but the dialogs are
// closed for every tag.
void ROV3AlarmItemView::CloseDelegate(int tag) {
  switch (tag) {
    case ConfigPageTag::AlarmMotion: m_motion.Detach(); break;
    case ConfigPageTag::AlarmSensor: m_sensor.Detach(); break;
    case ConfigPageTag::AlarmMotionSchedule:
    case ConfigPageTag::AlarmSensorSchedule:
    case ConfigPageTag::AlarmOutSchedule: m_schedule.Detach(); break;
    default: break;
  }
  DetachDialogs();
}

// Translates a sub-page's result for the frame. The two missing names are refused with the key of
// a message for the user; a missing schedule reply or a sub-page that was not built is unwritable.
// Only Fault::None leaves the switch and carries the block on.
PageSaveBlock ROV3AlarmItemView::saveBlockOf(const AlarmSaveBlocks::Result& result) {
  switch (result.fault) {
    case AlarmSaveBlocks::Fault::None: break;
    case AlarmSaveBlocks::Fault::SensorNameNil: return PageSaveBlock::refused("Configure_Alarm_Sensor_NameNil");
    case AlarmSaveBlocks::Fault::OutNameNil: return PageSaveBlock::refused("Configure_Alarm_Out_NameNil");
    case AlarmSaveBlocks::Fault::NoSchedule:
      qCInfo(lcConfigure) << "no schedule reply held, nothing saved";
      return PageSaveBlock::unwritable();
    case AlarmSaveBlocks::Fault::NotBuilt: return PageSaveBlock::unwritable();
  }
  return PageSaveBlock::of(result.block);
}

// Closes whichever of the trigger and other-alarm dialogs is open, since m_triggerView points to
// either one. Nothing is stored here, so edits to be kept must be stored first. The content is
// shown again because the trigger dialog hides it. Calling it with no dialog open is fine.
void ROV3AlarmItemView::removeTriggerView() {
  if (m_triggerView) platform::ViewFrame::removeFromSuperview(m_triggerView);
  m_triggerView = nullptr;
  m_triggerDialog = nullptr;
  m_otherDialog = nullptr;
  if (m_content) m_content->show();
}

void ROV3AlarmItemView::ComboBoxNotify(int32_t tag) {
  if (tag == kScheduleSourceComboTag) {
    m_schedule.ScheduleSourceChanged();
    return;
  }
  DialogComboNotify(tag);
}

// ---- the other alarms' dialog

void ROV3AlarmItemView::InitOtherAlarmTrigger(BaseNSButton* button) {
  if (!button || !m_content) return;
  // The button's tag is the alarm type itself, with no base to subtract, and must be below the
  // number of types the buffers hold.
  const int type = button->tag();
  if (type < 0 || type >= m_buffers.otherTypes()) return;
  removeTriggerView();
  const AlarmCounts k = counts();
  const platform::Rect frame = OtherAlarmDialog::FrameIn(platform::ViewFrame::frame(m_content), type, k);
  m_otherDialog = new OtherAlarmDialog(frame, *this, m_buffers, type, k);
  platform::ViewFrame::addSubview(this, m_otherDialog);
  m_otherDialog->show();
  // The dialog is reachable through both pointers: the typed one for Store, the plain one for
  // removal. The content is not hidden here, unlike with the area and trigger dialogs.
  m_triggerView = m_otherDialog.data();
  m_triggerChannel = type;
}

void ROV3AlarmItemView::SaveOtherAlarmTrigger() {
  if (!m_triggerView) return;
  // Store must run before the removal, which clears m_otherDialog.
  if (m_otherDialog) m_otherDialog->Store();
  removeTriggerView();
}

void ROV3AlarmItemView::CancelOtherAlarmTrigger() { removeTriggerView(); }

// ---- the area and trigger dialogs

void ROV3AlarmItemView::AreaResponse(BaseNSButton* button) {
  // A button tagged kAreaButtonBase + 3 opens the area of channel 3.
  if (button) InitAreaUI(button->tag() - kAreaButtonBase);
}

void ROV3AlarmItemView::InitAreaUI(int channel) {
  if (!m_content || channel < 0 || channel >= counts().n) return;
  removeTriggerView();
  CancelArea();
  m_areaView = new MotionAreaDialog(platform::ViewFrame::frame(m_content), *this, m_buffers.m_lAlarmArea, channel);
  platform::ViewFrame::addSubview(this, m_areaView);
  m_areaView->show();
  // Hidden last, because removeTriggerView and CancelArea above both show the content again.
  m_content->hide();
}

void ROV3AlarmItemView::SaveArea() {
  if (m_areaView) m_areaView->Save();
}

// Does nothing without an open area dialog, so DetachDialogs can call it on every rebuild and
// close. The dialog is stopped while it still exists, then removed, and the content hidden by
// InitAreaUI comes back.
void ROV3AlarmItemView::CancelArea() {
  if (!m_areaView) return;
  m_areaView->Stop();
  platform::ViewFrame::removeFromSuperview(m_areaView);
  m_areaView = nullptr;
  if (m_content) m_content->show();
}

void ROV3AlarmItemView::TriggerResponse(BaseNSButton* button) {
  if (button) InitTriggerUI(button->tag() - kTriggerButtonBase);
}

// Opens the trigger dialog for one source, 0 to kMax - 1, or for all sensors at once. kAllSensors
// is tested separately so that the range check does not turn it away.
void ROV3AlarmItemView::InitTriggerUI(int source) {
  const AlarmCounts k = counts();
  const bool allSensors = source == configure::AlarmTriggerForm::kAllSensors;
  if (!m_content || (!allSensors && (source < 0 || source >= kMax))) return;
  removeTriggerView();
  configure::AlarmTriggerForm::Scope scope;
  scope.source = source;
  scope.channels = k.n;
  scope.outputs = k.m;
  scope.sensors = k.s;
  // The button belongs to the sub-page that was built, so m_iLastTableIndex decides, not the entry
  // selected since.
  scope.videoLoss = m_iLastTableIndex == ConfigPageTag::AlarmVideoLoss;
  scope.nvr = k.nvr;
  m_triggerDialog = new AlarmTriggerDialog(platform::ViewFrame::frame(m_content), *this, m_buffers, scope);
  platform::ViewFrame::addSubview(this, m_triggerDialog);
  m_triggerDialog->show();
  m_triggerView = m_triggerDialog.data();
  m_triggerChannel = source;
  m_content->hide();
}

void ROV3AlarmItemView::SaveTrigger() {
  if (m_triggerDialog) m_triggerDialog->Store();
  CancelTrigger();
}

void ROV3AlarmItemView::CancelTrigger() {
  // Checks the trigger dialog and not m_triggerView, so that an open other-alarm dialog is left
  // alone.
  if (m_triggerDialog) removeTriggerView();
}

// The dialogs' combos: the trigger dialog's PTZ types (2200 + c), the area
// dialog's channel (2300); its sensitivity (2301) is read at Save.
void ROV3AlarmItemView::DialogComboNotify(int32_t tag) {
  if (tag == kAreaChannelComboTag && m_areaView) m_areaView->SwitchChannel();
  // Tag 2203 gives channel 3. The area combo's 2300 gives 100, beyond the 32 channels at most, so
  // it never reaches the trigger dialog.
  const int channel = tag - kPtzTypeComboBase;
  if (channel >= 0 && channel < counts().n && m_triggerDialog) m_triggerDialog->TypeChanged(channel);
}

// Before a sub-page's controls go: the trigger dialog's combos stop
// reporting and the area dialog is cancelled.
void ROV3AlarmItemView::DetachDialogs() {
  if (m_triggerDialog) m_triggerDialog->DetachTypeCombos();
  CancelArea();
}

// Like the other media handlers, drops what arrives while no area dialog is open.
void ROV3AlarmItemView::OnVideoFrame(const device::VideoFrame& frame) {
  if (m_areaView) m_areaView->OnVideoFrame(frame);
}

void ROV3AlarmItemView::OnVideoFormat(const device::VideoFormat& format) {
  if (m_areaView) m_areaView->OnVideoFormat(format);
}

void ROV3AlarmItemView::OnAudioFormat(const device::AudioFormat& format) {
  if (m_areaView) m_areaView->OnAudioFormat(format);
}

void ROV3AlarmItemView::OnAudioBlock(const device::AudioBlock& block) {
  if (m_areaView) m_areaView->OnAudioBlock(block);
}

void ROV3AlarmItemView::UpdatePlayerChannel(int state) {
  if (m_areaView) m_areaView->UpdatePlayerState(state);
}
