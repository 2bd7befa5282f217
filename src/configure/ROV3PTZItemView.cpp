/*
 * Runs the PTZ settings page with its two sub-pages. A change of sub-page sets the tag and queries
 * the device; SetupUI then rebuilds the content widget for that tag, and SaveBlock turns the
 * sub-page's state into a block to write. On the advanced sub-page the row buttons open dialogs
 * held in layers, each with an end action that follows its own cancel path. Pad keys and preset
 * commands go to the device at once, while edits in the preset list wait in the frame's lists
 * until the page is saved.
 */
#include "configure/ROV3PTZItemView.h"

#include "configure/ComboValue.h"
#include "configure/ConfigureFrameInterface.h"
#include "configure/CruiseDialogs.h"
#include "configure/CruiseEditorDialog.h"
#include "configure/CruiseListDialog.h"
#include "configure/CruisePreviewDialog.h"
#include "configure/records/ConfigPageTag.h"
#include "configure/records/ConfigureLog.h"
#include "configure/records/DeviceCapabilities.h"
#include "configure/records/PtzAdvancedSave.h"
#include "configure/records/PtzLists.h"
#include "configure/records/PtzPadTable.h"
#include "configure/records/PtzPresetEdits.h"
#include "device/PtzCommand.h"
#include "pages/MainViewInterface.h"
#include "pages/ReplyBytes.h"
#include "platform/ViewFrame.h"
#include "ui/GlobalFunctions.h"

#include <algorithm>

using configure::ConfigPageTag;
using configure::PtzPadTable;
using configure::PtzSerialTable;
using device::PtzCommand;

using configure::comboHasItems;

namespace {
// Side margin shared by the title, the separator, the content widget and the inset dialogs, so
// that their edges line up.
constexpr double kInset = 30;
}  // namespace

// The cruise dialogs receive the page as their host while it is still being constructed. The
// layers are declared before m_cruise, so they already exist then and outlive it on destruction.
ROV3PTZItemView::ROV3PTZItemView(const platform::Rect& frame)
    : ConfigureItemBaseView(frame), m_cruise(std::make_unique<CruiseDialogs>(*this)) {
  m_iSelectSubItem = ConfigPageTag::PtzSerialPort;
  InitUI();
}

// An entry whose deferred deletion has already run reads as null through its QPointer, and
// deleting null does nothing, so no dialog is deleted twice.
ROV3PTZItemView::~ROV3PTZItemView() {
  // Dialogs taken off the page wait for their deferred deletion; they go now,
  // while the cruise dialogs their tables read from are still there.
  for (const auto& dialog : m_retired) delete dialog.data();
  qCInfo(lcConfigure) << "ptz delloc";
}

MainViewInterface* ROV3PTZItemView::mainView() const { return m_Parent() ? m_Parent()->m_Parent() : nullptr; }

QString ROV3PTZItemView::deviceUuid() const { return m_Parent() ? m_Parent()->m_strDeviceUUID() : QString(); }

// Zero without a frame or for a negative count, so loops over the channels simply do not run.
long ROV3PTZItemView::channelCount() const { return m_Parent() ? std::max(0L, m_Parent()->m_lVideoChannelCount()) : 0; }

// Caps the count at what the advanced table holds: with a limit of 32, a device of 64 channels
// gives 32 and one of 8 gives 8.
int ROV3PTZItemView::advancedChannelCount() const {
  return static_cast<int>(std::min<long>(channelCount(), kMaxAdvancedChannels));
}

// The list layer can hold the cruise list as well, so the cast tells which dialog is on show. Null
// means the layer is empty or holds the other kind, and callers must check for it.
PtzPresetListDialog* ROV3PTZItemView::presetList() const {
  return dynamic_cast<PtzPresetListDialog*>(m_list.dialog.data());
}
// The preview layer holds one dialog at a time, so at most one of presetSetDialog() and
// trackDialog() is non-null.
PtzPresetSetDialog* ROV3PTZItemView::presetSetDialog() const {
  return dynamic_cast<PtzPresetSetDialog*>(m_preview.dialog.data());
}
PtzTrackDialog* ROV3PTZItemView::trackDialog() const { return dynamic_cast<PtzTrackDialog*>(m_preview.dialog.data()); }

BaseNSCheckBox* ROV3PTZItemView::m_pPresetEnable(int row) const {
  return presetList() ? presetList()->enable(row) : nullptr;
}
BaseNSLimitText* ROV3PTZItemView::m_pPresetName(int row) const {
  return presetList() ? presetList()->name(row) : nullptr;
}
BaseNSButton* ROV3PTZItemView::presetSetButton(int row) const {
  return presetList() ? presetList()->setButton(row) : nullptr;
}
BaseNSComboBox* ROV3PTZItemView::m_pPresetChannelCombo() const {
  return presetSetDialog() ? presetSetDialog()->channelCombo() : nullptr;
}
BaseNSComboBox* ROV3PTZItemView::m_pSetItemIndex() const {
  return presetSetDialog() ? presetSetDialog()->indexCombo() : nullptr;
}
BaseNSComboBox* ROV3PTZItemView::m_pSetChannelCombo() const {
  return trackDialog() ? trackDialog()->channelCombo() : nullptr;
}
BaseNSButton* ROV3PTZItemView::m_pTrackSaveBtn() const {
  return trackDialog() ? trackDialog()->recordButton() : nullptr;
}

// ---- life cycle

void ROV3PTZItemView::InitUI() {
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  const double w = bounds.width;
  // y counts up from the bottom edge. With a height of 600 and a top position of 0 the title
  // starts at 560 and the separator at 556. The top position then becomes 42, and SetupUI makes
  // the content 600 - 42 - 10 = 548 high, just below the separator.
  const double y = bounds.height - m_fTopPosition - 40;
  m_title =
      AddTitleLableToView({kInset, y, w / 3, 30}, GlobalFunctions::GetLocalString("Configure_PTZ_SerialPort"), 1, this);
  AddSperatorLineToView({kInset, y - 4, w - 2 * kInset, 2}, this);
  m_fTopPosition += 42;
  m_iLastTableIndex = ConfigPageTag::PtzSerialPort;
}

// Only the title changes here; the old controls stay until SetupUI runs. m_iLastTableIndex is left
// alone on purpose, as SetupUI compares it with the new tag to close the sub-page being left.
void ROV3PTZItemView::ShowSubItem(int tag) {
  m_iSelectSubItem = tag;
  if (m_title) {
    if (tag == ConfigPageTag::PtzAdvanced)
      m_title->setStringValue(GlobalFunctions::GetLocalString("Configure_PTZ_Advanced"));
    if (tag == ConfigPageTag::PtzSerialPort)
      m_title->setStringValue(GlobalFunctions::GetLocalString("Configure_PTZ_SerialPort"));
  }
  QueryConfigureItem(false);
}

void ROV3PTZItemView::QueryConfigureItem(bool defaults) {
  if (!m_Parent()) return;
  if (m_iSelectSubItem == ConfigPageTag::PtzSerialPort) {
    m_Parent()->QuertyConfigureItem({PtzSerialTable::kItem}, defaults);
  } else if (m_iSelectSubItem == ConfigPageTag::PtzAdvanced) {
    // Emptied before the request so that entries of an earlier query cannot mix with the new
    // replies.
    m_Parent()->ptzLists().clear();
    // The preset and cruise ids of 64 channels fill their ranges; no more exist.
    const int n = static_cast<int>(std::min<long>(channelCount(), 0x40));
    // All preset items come first, then all cruise items. Two channels give kPresetItem,
    // kPresetItem + 1, kCruiseItem, kCruiseItem + 1. The bound here is 64 channels, more than the
    // advanced table shows.
    QList<int> ids;
    for (int c = 0; c < n; ++c) ids << configure::PtzAdvancedSave::kPresetItem + c;
    for (int c = 0; c < n; ++c) ids << configure::PtzAdvancedSave::kCruiseItem + c;
    m_Parent()->QuertyConfigureItem(ids, defaults);
  }
}

void ROV3PTZItemView::OnConfigureCommand(int item, const uint8_t* data, int length, int /*number*/) {
  m_serial.read(item, replyBytes(data, length));
}

// The order matters: the dialogs' end actions may show m_content or read controls, so they run
// before the tables forget their controls and the content widget is deleted.
void ROV3PTZItemView::SetupUI() {
  if (m_iLastTableIndex != m_iSelectSubItem) CloseDelegate(m_iLastTableIndex);
  m_iLastTableIndex = m_iSelectSubItem;
  // A dialog left open would lose the controls it reads: each ends as its
  // own cancel or return would.
  EndOpenDialogs();
  m_serialPorts.forget();
  m_advanced.forget();
  // Deleting the widget takes its child controls with it and clears the QPointer. On the first run
  // the pointer is null and nothing happens.
  delete m_content.data();
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  m_content = new QWidget(this);
  platform::ViewFrame::setFrame(m_content,
                                {kInset, 0, bounds.width - 2 * kInset, bounds.height - m_fTopPosition - 10});
  SetViewToCornerView(m_content);
  m_content->show();
  if (m_iSelectSubItem == ConfigPageTag::PtzSerialPort) SetupSerialPortUI();
  else if (m_iSelectSubItem == ConfigPageTag::PtzAdvanced) SetupAdvancedUI();
  stackLayers();
}

// The advanced sub-page needs no refresh here, as its dialogs read the frame's lists when they
// open.
void ROV3PTZItemView::UpdateUI() {
  if (m_iSelectSubItem == ConfigPageTag::PtzSerialPort) UpdateSerialPortUI();
}

PageSaveBlock ROV3PTZItemView::SaveBlock() {
  if (m_iSelectSubItem == ConfigPageTag::PtzSerialPort) return SaveSerialPort();
  if (m_iSelectSubItem == ConfigPageTag::PtzAdvanced) return SaveAdvance();
  return PageSaveBlock::unwritable();
}

std::vector<int> ROV3PTZItemView::neededCapabilities() const {
  // The protocols offered.
  if (m_iSelectSubItem == ConfigPageTag::PtzSerialPort) return {0xFC2A};
  return {};
}

// The same query as for a normal load, with the defaults flag set, and only for the sub-page on
// show.
void ROV3PTZItemView::DefaultResponse() { QueryConfigureItem(true); }

// Takes the tag of the sub-page being left, because m_iSelectSubItem may already name the new one.
void ROV3PTZItemView::CloseDelegate(int tag) {
  if (tag == ConfigPageTag::PtzSerialPort) m_serialPorts.removeChooseAll();
  endLayer(m_preview);
}

void ROV3PTZItemView::DoCloseWork() {
  CloseDelegate(m_iSelectSubItem);
  EndOpenDialogs();
}

// ---- the serial-port sub-page

ComboItemArray ROV3PTZItemView::protocolItems() const {
  ComboItemArray items;
  if (!m_Parent()) return items;
  const auto& caps = m_Parent()->capabilities();
  const QStringList& names = caps.m_PtzProtocolNameArray();
  const std::vector<int>& ids = caps.m_PtzProtocolIDArray();
  // Names and ids are paired by position and the shorter list decides: three names with two ids
  // give two items.
  for (qsizetype k = 0; k < names.size() && static_cast<size_t>(k) < ids.size(); ++k) {
    items.append(ComboItem::make(names[k], ids[static_cast<size_t>(k)]));
  }
  return items;
}

void ROV3PTZItemView::SetupSerialPortUI() {
  // SaveSerialPort computes the same bound, so the rows it reads match the rows built here.
  const int n = static_cast<int>(std::min<long>(channelCount(), PtzSerialTable::kMaxChannels));
  m_serialPorts.build(m_content, n, m_serial, protocolItems(), this, kChooseAllTag);
}

void ROV3PTZItemView::UpdateSerialPortUI() { m_serialPorts.update(m_serial); }

void ROV3PTZItemView::CheckBoxNotify(int32_t tag) {
  if (tag == kChooseAllTag) m_serialPorts.chooseAllChanged();
}

PageSaveBlock ROV3PTZItemView::SaveSerialPort() {
  if (!m_content) return PageSaveBlock::unwritable();
  const int n = static_cast<int>(std::min<long>(channelCount(), PtzSerialTable::kMaxChannels));
  const auto save = PtzSerialTable::saveBlock(m_serialPorts.rows(n), m_serialPorts.allRow());
  // A missing address refuses the whole save with a message key; the block is not handed on.
  if (save.addressNil) return PageSaveBlock::refused("Configure_PTZ_SerialPort_Address_Nil");
  return PageSaveBlock::of(save.block);
}

// ---- the advanced sub-page

void ROV3PTZItemView::SetupAdvancedUI() {
  const int n = advancedChannelCount();
  m_advanced.build(m_content, n, *this);
  // A channel's preset and cruise keys open its lists as the reply gave them.
  for (int c = 0; c < n; ++c) {
    // Column 0 holds the preset buttons and column 1 the cruise buttons. The track buttons are not
    // tied to an item, since no track item is queried.
    showsItem(configure::PtzAdvancedSave::kPresetItem + c, m_advanced.setButton(0, c));
    showsItem(configure::PtzAdvancedSave::kCruiseItem + c, m_advanced.setButton(1, c));
  }
}

// The block is built from the frame's lists, not from controls. SavePreset applies its rows to
// those lists beforehand, so a dialog still open contributes nothing.
PageSaveBlock ROV3PTZItemView::SaveAdvance() {
  if (!m_Parent()) return PageSaveBlock::unwritable();
  // Nothing changed on the device when the frame refused the block.
  return PageSaveBlock::of(configure::PtzAdvancedSave::block(m_Parent()->ptzLists(), channelCount()),
                           [] { GlobalFunctions::SetNeedRequestPtz(1); });
}

// The button tag carries the channel: tag 1103 less the base 1100 is channel 3. The Init methods
// check the range, so a tag outside it opens nothing.
void ROV3PTZItemView::PresetResponse(int tag) { InitPresetUI(tag - kSetButtonBase); }
void ROV3PTZItemView::CruiseResponse(int tag) { InitCruiseUI(tag - kSetButtonBase); }
void ROV3PTZItemView::TrackResponse(int tag) { InitTrackUI(tag - kSetButtonBase); }

// ---- dialog layers

platform::Rect ROV3PTZItemView::dialogFrame(bool inset) {
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  const double left = inset ? kInset : 0;
  // An inset dialog on a page 800 wide gets x 30 and width 740; otherwise it gets x 0 and the full
  // 800.
  return {left, 0, bounds.width - 2 * left, bounds.height};
}

void ROV3PTZItemView::placeDialog(Layer& layer, BaseSkinBgView* dialog, std::function<void()> onEnd) {
  // Must come before the fields are set, because closeLayer clears the end action and the cruise
  // flag. For the same reason ShowCruiseDialog sets its flag only after this method returns.
  closeLayer(layer);
  platform::ViewFrame::addSubview(this, dialog);
  dialog->show();
  layer.dialog = dialog;
  layer.onEnd = std::move(onEnd);
  stackLayers();
}

void ROV3PTZItemView::placePreviewDialog(BaseSkinBgView* dialog, std::function<void()> onEnd) {
  // The tile is a child of the preview dialog on show, so it has to be released before that dialog
  // is taken away.
  ReleasePlayer();
  placeDialog(m_preview, dialog, std::move(onEnd));
}

// Empties the layer without running its end action; endLayer is the variant that runs it. Calling
// this on an empty layer is harmless.
void ROV3PTZItemView::closeLayer(Layer& layer) {
  layer.onEnd = nullptr;
  layer.cruise = false;
  if (layer.dialog) {
    BaseSkinBgView* dialog = layer.dialog;
    // Cleared before the removal, so the layer already reads as empty while the dialog is being
    // taken off. Deletion is deferred, which lets a dialog be closed from the click of its own
    // button.
    layer.dialog = nullptr;
    platform::ViewFrame::removeFromSuperview(dialog);
    // Drops entries whose dialogs are already deleted, so the list does not grow with each dialog
    // opened.
    std::erase_if(m_retired, [](const QPointer<QWidget>& gone) { return gone.isNull(); });
    m_retired.emplace_back(dialog);
  }
}

void ROV3PTZItemView::endLayer(Layer& layer) {
  if (!layer.dialog) {
    // The dialog is already gone, so its end action has nothing left to act on and is dropped
    // without being run.
    layer.onEnd = nullptr;
    return;
  }
  // The end action closes the dialog; one that does not is closed here.
  auto onEnd = std::move(layer.onEnd);
  layer.onEnd = nullptr;
  if (onEnd) onEnd();
  closeLayer(layer);
}

void ROV3PTZItemView::stackLayers() {
  // Raised from bottom to top, so the last one raised lies highest. A list dialog opened late
  // therefore still lies under a preview.
  for (Layer* layer : {&m_list, &m_editor, &m_preview}) {
    if (layer->dialog) layer->dialog->raise();
  }
}

void ROV3PTZItemView::CloseListDialog() { closeLayer(m_list); }

void ROV3PTZItemView::CloseEditorDialog() { closeLayer(m_editor); }

void ROV3PTZItemView::ClosePreviewDialog() {
  ReleasePlayer();
  closeLayer(m_preview);
}

// Runs from top to bottom. Ending the preset-set dialog shows the list dialog again, so the list
// has to be ended last.
void ROV3PTZItemView::EndOpenDialogs() {
  endLayer(m_preview);
  endLayer(m_editor);
  endLayer(m_list);
}

ComboItemArray ROV3PTZItemView::channelItems() const {
  ComboItemArray items;
  // The label counts from 1 and the value from 0: the entry "1" stands for channel 0.
  for (int c = 0; c < advancedChannelCount(); ++c) items.append(ComboItem::make(QString::number(c + 1), c));
  return items;
}

// ---- preview tile and pad

void ROV3PTZItemView::InitPlayerUI(const platform::Rect& frame, bool showPtz, QWidget* parent) {
  // The start channel comes from m_iPresetSetChannel, so callers set that before calling. Passing
  // null for the page is what leaves the pad out.
  m_tile.show(frame, m_iPresetSetChannel, showPtz ? this : nullptr, parent);
}

void ROV3PTZItemView::ReleasePlayer() { m_tile.release(); }

void ROV3PTZItemView::SwitchPlayerChannel(int channel) { m_tile.switchChannel(channel); }

void ROV3PTZItemView::UpdatePlayerChannel(int state) { m_tile.updateState(state); }

void ROV3PTZItemView::OnVideoFrame(const device::VideoFrame& frame) { m_tile.OnVideoFrame(frame); }

void ROV3PTZItemView::OnVideoFormat(const device::VideoFormat& format) { m_tile.OnVideoFormat(format); }

void ROV3PTZItemView::OnAudioFormat(const device::AudioFormat& format) { m_tile.OnAudioFormat(format); }

void ROV3PTZItemView::OnAudioBlock(const device::AudioBlock& block) { m_tile.OnAudioBlock(block); }

void ROV3PTZItemView::sendPtz(int channel, int command, int index) {
  // Without a main view the command is dropped silently.
  if (MainViewInterface* main = mainView()) main->RequestPTZ(deviceUuid(), channel, command, index);
}

// m_bPresetSetView picks the combo to read, so it must match the preview dialog on show:
// PresetSetResponse sets it and InitTrackUI clears it. Returns -1 when that combo is absent or
// empty.
int ROV3PTZItemView::padChannel() const {
  const BaseNSComboBox* list = m_bPresetSetView ? m_pPresetChannelCombo() : m_pSetChannelCombo();
  return comboHasItems(list) ? list->GetIntValue() : -1;
}

// The preset index is passed only from the preset-set dialog with a filled index combo. Otherwise
// it stays unset and the pad table decides whether the key still yields a command. Channel -1
// sends nothing.
void ROV3PTZItemView::PTZOperation(int tag) {
  std::optional<int32_t> preset;
  const BaseNSComboBox* index = m_pSetItemIndex();
  if (m_bPresetSetView && comboHasItems(index)) preset = index->GetIntValue();
  const int channel = padChannel();
  const auto send = PtzPadTable::press(tag, preset);
  if (send && channel != -1) sendPtz(channel, send->command, send->index);
}

// The key does not matter on release; the pad table gets only the channel and decides whether
// there is something to send.
void ROV3PTZItemView::PTZOperationRelease(int /*tag*/) {
  const int channel = padChannel();
  if (const auto send = PtzPadTable::release(channel)) sendPtz(channel, send->command, send->index);
}

void ROV3PTZItemView::button_MouseDown(BaseActionButton* button) {
  if (button) PTZOperation(button->tag());
}

void ROV3PTZItemView::button_MouseUp(BaseActionButton* button) {
  if (button) PTZOperationRelease(button->tag());
}

// ---- the preset list

void ROV3PTZItemView::InitPresetUI(int channel) {
  if (channel < 0 || channel >= kMaxAdvancedChannels) {
    qCInfo(lcConfigure) << "InitPresetUI:(int)iChannel  iChannel >16" << channel;
    return;
  }
  if (!m_Parent()) return;
  auto* dialog = new PtzPresetListDialog(dialogFrame(true));
  placeDialog(m_list, dialog, [this] { CancelPreset(); });
  // Remembered for later steps: SavePreset applies the rows to this channel, and the preset-set
  // dialog starts on it.
  m_iPresetSetChannel = channel;
  dialog->build(channel, m_Parent()->GetChannelPresetAtomArray(channel));
  if (BaseNSButton* ok = dialog->okButton()) connect(ok, &BaseNSButton::clicked, this, [this] { SavePreset(); });
  if (BaseNSButton* cancel = dialog->cancelButton())
    connect(cancel, &BaseNSButton::clicked, this, [this] { CancelPreset(); });
  for (int r = 0; r < dialog->rowCount(); ++r) {
    BaseNSButton* set = dialog->setButton(r);
    if (!set) continue;
    // Copied out of the button so that the handler holds a plain number and does not need the
    // button.
    const int index = set->tag();
    connect(set, &BaseNSButton::clicked, this, [this, index] { PresetSetResponse(index); });
  }
}

// Changes only the frame's lists; the device learns of it when the page is saved through
// SaveAdvance. The rows are read before CancelPreset closes the dialog that holds them.
void ROV3PTZItemView::SavePreset() {
  if (m_Parent() && m_list.dialog) {
    const PtzPresetListDialog* list = presetList();
    const auto rows = list ? list->rows() : std::vector<configure::PtzPresetEdits::Row>{};
    configure::PtzPresetEdits::apply(m_Parent()->ptzLists(), m_iPresetSetChannel, rows);
  }
  CancelPreset();
}

void ROV3PTZItemView::CancelPreset() { CloseListDialog(); }

// ---- the preset-set dialog

void ROV3PTZItemView::PresetSetResponse(int presetIndex) {
  if (!m_Parent()) return;
  m_bPresetSetView = true;
  if (m_content) m_content->hide();
  // Hidden rather than closed, so unsaved edits in the list are still there when
  // CancelPresetVideoSet shows it again.
  if (m_list.dialog) m_list.dialog->hide();
  auto* dialog = new PtzPresetSetDialog(dialogFrame(true));
  placePreviewDialog(dialog, [this] { CancelPresetVideoSet(); });
  const platform::Rect tile = dialog->build(
      channelItems(), m_iPresetSetChannel, m_Parent()->GetChannelPresetArray(m_iPresetSetChannel), presetIndex, this);
  if (BaseNSButton* save = dialog->saveButton())
    connect(save, &BaseNSButton::clicked, this, [this] { SavePresetVideoSet(); });
  if (BaseNSButton* cancel = dialog->cancelButton())
    connect(cancel, &BaseNSButton::clicked, this, [this] { CancelPresetVideoSet(); });
  InitPlayerUI(tile, true, dialog);
  // Turns the camera to the chosen preset on opening. It has to follow build(), since PTZOperation
  // reads channel and index from the dialog's combos.
  PTZOperation(PtzPadTable::kGotoPreset);
}

void ROV3PTZItemView::ComboBoxNotify(int32_t tag) {
  switch (tag) {
    case kPresetChannelTag: {
      BaseNSComboBox* channels = m_pPresetChannelCombo();
      if (!channels || !m_Parent()) return;
      const int channel = channels->GetIntValue();
      SwitchPlayerChannel(channel);
      // The index combo is refilled before the goto below, which would otherwise send the old
      // channel's index to the new one. If the new channel has no presets the combo is empty and
      // the press carries no index.
      if (BaseNSComboBox* index = m_pSetItemIndex()) {
        const ComboItemArray presets = m_Parent()->GetChannelPresetArray(channel);
        index->SetItemArray(presets);
        if (!presets.isEmpty()) index->SetIntVale(presets.first()->m_iItemINTValue);
      }
      PTZOperation(PtzPadTable::kGotoPreset);
      return;
    }
    case kPresetIndexTag: PTZOperation(PtzPadTable::kGotoPreset); return;
    case kTrackChannelTag:
      if (BaseNSComboBox* channels = m_pSetChannelCombo()) SwitchPlayerChannel(channels->GetIntValue());
      return;
    default: return;
  }
}

// Sent to the device at once, unlike the edits in the preset list. The dialog stays open, so
// several presets can be set one after another.
void ROV3PTZItemView::SavePresetVideoSet() {
  const BaseNSComboBox* channels = m_pPresetChannelCombo();
  const BaseNSComboBox* index = m_pSetItemIndex();
  if (!channels || !comboHasItems(index)) return;
  sendPtz(channels->GetIntValue(), PtzCommand::SetPreset, index->GetIntValue());
}

// Returns early once the dialog is gone, so a repeated call does nothing. The combos are detached
// first because the dialog lives on until its deferred deletion.
void ROV3PTZItemView::CancelPresetVideoSet() {
  if (!m_preview.dialog) return;
  if (PtzPresetSetDialog* dialog = presetSetDialog()) dialog->detachCombos();
  if (m_content) m_content->show();
  if (m_list.dialog) m_list.dialog->show();
  ClosePreviewDialog();
}

// ---- the track dialog

void ROV3PTZItemView::InitTrackUI(int channel) {
  if (channel < 0 || channel >= advancedChannelCount()) return;
  if (m_content) m_content->hide();
  auto* dialog = new PtzTrackDialog(dialogFrame(true));
  placePreviewDialog(dialog, [this] { TrackCancel(); });
  // Makes padChannel() read the track dialog's combo and keeps PTZOperation from passing a preset
  // index.
  m_bPresetSetView = false;
  m_iPresetSetChannel = channel;
  const platform::Rect tile = dialog->build(channelItems(), channel, this);
  if (BaseNSButton* back = dialog->returnButton())
    connect(back, &BaseNSButton::clicked, this, [this] { TrackCancel(); });
  if (BaseNSButton* record = dialog->recordButton())
    connect(record, &BaseNSButton::clicked, this, [this] { TrackSave(); });
  m_bRecording = false;
  InitPlayerUI(tile, true, dialog);
}

void ROV3PTZItemView::TrackSave() {
  PtzTrackDialog* dialog = trackDialog();
  if (!dialog || !dialog->channelCombo()) return;
  // One button serves both ends: the first click turns the flag true and sends StartTrack, the
  // second turns it false and sends StopTrack.
  m_bRecording = !m_bRecording;
  dialog->showRecording(m_bRecording);
  sendPtz(dialog->channelCombo()->GetIntValue(), m_bRecording ? PtzCommand::StartTrack : PtzCommand::StopTrack, 0);
}

void ROV3PTZItemView::TrackCancel() {
  if (!m_preview.dialog) return;
  // The dialog and its combo are fetched before anything is closed, because the stop command needs
  // the channel and trackDialog() is null after ClosePreviewDialog.
  PtzTrackDialog* dialog = trackDialog();
  BaseNSComboBox* channels = dialog ? dialog->channelCombo() : nullptr;
  // However the dialog ends, a recording it started is stopped as Stop would.
  if (m_bRecording && channels) sendPtz(channels->GetIntValue(), PtzCommand::StopTrack, 0);
  m_bRecording = false;
  if (m_content) m_content->show();
  if (dialog) dialog->detachCombo();
  ClosePreviewDialog();
}
