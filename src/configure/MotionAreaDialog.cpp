/*
 * Lets the user mark a channel's motion area on a grid over its live picture and choose a
 * sensitivity. The records lie in an array that the dialog holds by reference: loadChannel()
 * copies one into the controls and Save() copies the controls back. Live video is requested
 * through the host's configure frame, and what arrives is passed on to the tile. Stop() ends the
 * stream and takes the tile apart, after which state changes and channel switches are ignored.
 */
#include "configure/MotionAreaDialog.h"

#include <algorithm>

#include "configure/AlarmDialogHost.h"
#include "configure/ConfigureFrameInterface.h"
#include "configure/DialogBand.h"
#include "configure/MotionConfigureView.h"
#include "configure/records/MotionAreaGeometry.h"
#include "pages/MainViewInterface.h"
#include "platform/TextFormat.h"
#include "platform/ViewFrame.h"
#include "tile/PictureView.h"
#include "tile/Player_UI.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLable.h"
#include "ui/ComboItem.h"
#include "ui/GlobalFunctions.h"
#include "ui/NSColorView.h"
#include "ui/TileState.h"

namespace {
constexpr double kLineHeight = 40;
constexpr double kMotionControlHeight = 30;
constexpr int kSensitivities = 8;
}  // namespace

MotionAreaDialog::MotionAreaDialog(const platform::Rect& frame, AlarmDialogHost& host, Areas& areas, int channel)
    : BaseSkinBgView(frame, true), m_host(host), m_areas(areas), m_channel(channel) {
  // Each part is placed from the one above it: with a height of 600 the title is at 510, the
  // choosers at 470 and the preview's room ends at 460. The choosers must be built before the
  // preview, because buildPreview() ends in loadChannel(), which sets the sensitivity list.
  const double h = platform::ViewFrame::bounds(this).height;
  buildBand();
  const double titleY = h - DialogBand::kHeight - kLineHeight;
  AddTitleLableToView({10, titleY, 300, 24}, GlobalFunctions::GetLocalString("Configure_Alarm_AreaSet_Area"), 1, this);
  AddSperatorLineToView({10, titleY - 4, platform::ViewFrame::bounds(this).width - 20, 2}, this);
  const double choosersY = titleY - kLineHeight;
  buildChoosers(choosersY);
  buildPreview(choosersY - 10);
}

MotionAreaDialog::~MotionAreaDialog() = default;

void MotionAreaDialog::buildBand() {
  const auto buttons = DialogBand::Add(this, "Configure_Alarm_AreaSet_Save", "Configure_Alarm_AreaSet_Cancel");
  m_saveButton = buttons.confirm;
  m_cancelButton = buttons.cancel;
  // Both buttons only tell the host; the dialog neither saves nor closes by itself here.
  if (m_saveButton) connect(m_saveButton, &BaseNSButton::clicked, this, [this] { m_host.SaveArea(); });
  if (m_cancelButton) connect(m_cancelButton, &BaseNSButton::clicked, this, [this] { m_host.CancelArea(); });
}

void MotionAreaDialog::buildChoosers(double y) {
  ConfigureFrameInterface* frame = m_host.DialogFrame();
  // The count is held between 0 and kSlots, so each channel listed has a record. Without a frame
  // the list is empty.
  const int n = frame ? static_cast<int>(std::clamp<long>(frame->m_lVideoChannelCount(), 0, kSlots)) : 0;
  ComboItemArray channels;
  for (int k = 0; k < n; ++k) {
    channels.append(ComboItem::make(
        platform::TextFormat::fill(GlobalFunctions::GetLocalString("Configure_Alarm_AreaSet_Channel"), {k + 1}), k));
  }
  AddLableToView({30, y, 110, kMotionControlHeight},
                 GlobalFunctions::GetLocalString("Configure_Alarm_AreaSet_Area_Channel"), 1, this);
  m_channelCombo = AddComboToView({140, y, 160, kMotionControlHeight}, channels, 0, kChannelComboTag, this);
  if (m_channelCombo) {
    // The channel is set before the host's delegate is attached, so that delegate is not told of
    // this first choice.
    m_channelCombo->SetIntVale(m_channel);
    m_channelCombo->setDelegate(m_host.DialogComboOwner());
  }
  ComboItemArray levels;
  // The stored sensitivity runs from 0 to 7 and is shown as 1 to 8.
  for (int v = 0; v < kSensitivities; ++v) levels.append(ComboItem::make(QString::number(v + 1), v));
  AddLableToView({330, y, 110, kMotionControlHeight},
                 GlobalFunctions::GetLocalString("Configure_Alarm_AreaSet_Sensitivity"), 1, this);
  m_senseCombo = AddComboToView({440, y, 100, kMotionControlHeight}, levels, 0, kSensitivityComboTag, this);
  if (m_senseCombo) m_senseCombo->setDelegate(m_host.DialogComboOwner());
}

void MotionAreaDialog::buildPreview(double roomTop) {
  const double w = platform::ViewFrame::bounds(this).width;
  const configure::_motion_detect_info empty;
  const auto& shown = slot() >= 0 ? m_areas[static_cast<size_t>(slot())] : empty;
  // The picture, inside the tile's border, is a whole number of grid cells.
  const double border = 2 * Player_UI::kInset;
  // The tile is centred in its room. If the picture takes all the space offered, 30 points stay
  // free at each side and 25 above and below.
  const auto picture = configure::MotionAreaGeometry::PreviewSize(w - 60 - border, roomTop - 50 - border, shown);
  const platform::Rect tileFrame{(w - picture.width - border) / 2, (roomTop - picture.height - border) / 2,
                                 picture.width + border, picture.height + border};
  // Black behind the tile, also while it shows a state line instead of a picture.
  auto* backing = new NSColorView(tileFrame);
  backing->setBackgroundColor(0, 0, 0);
  platform::ViewFrame::addSubview(this, backing);
  m_backing = backing;
  m_player = new Player_UI(tileFrame, m_channel, QStringLiteral("PLAYBACK"), true);
  m_player->setSupportMouse(true);
  m_player->setNewFrame(tileFrame);
  platform::ViewFrame::addSubview(this, m_player);
  requestLive();
  // The grid covers the picture exactly, not the tile's border around it.
  m_grid = new MotionConfigureView(platform::ViewFrame::frame(m_player->imageView()));
  // The grid is a subview of the tile, so it leaves the dialog together with it in Stop().
  platform::ViewFrame::addSubview(m_player, m_grid);
  // This comes last because the grid has to exist before the record can be shown in it.
  loadChannel();
}

// The index into m_areas, or -1 for a channel without a record; callers must test it before
// indexing.
int MotionAreaDialog::slot() const { return m_channel >= 0 && m_channel < kSlots ? m_channel : -1; }

void MotionAreaDialog::requestLive() {
  ConfigureFrameInterface* frame = m_host.DialogFrame();
  if (frame && frame->m_Parent()) frame->m_Parent()->RequestLive(frame->m_strDeviceUUID(), m_channel);
}

// A channel without a record shows a default one, so nothing of the channel before stays on the
// grid.
void MotionAreaDialog::loadChannel() {
  const int s = slot();
  const configure::_motion_detect_info record = s >= 0 ? m_areas[static_cast<size_t>(s)] : configure::_motion_detect_info{};
  if (m_grid) m_grid->SetMotionAreaInfo(record);
  if (m_senseCombo) m_senseCombo->SetIntVale(static_cast<int32_t>(record.sensitivity));
}

// This is where the dialog writes to m_areas, and nothing is sent to a device. It has to run
// before Stop(), which drops the grid: without a grid a default record would replace the stored
// one.
void MotionAreaDialog::Save() {
  const int s = slot();
  if (s < 0) return;
  configure::_motion_detect_info record = m_grid ? m_grid->GetMotionAreaInfo() : configure::_motion_detect_info{};
  if (m_senseCombo) record.sensitivity = static_cast<uint32_t>(m_senseCombo->GetIntValue());
  m_areas[static_cast<size_t>(s)] = record;
}

// The old stream is released and stopped before the tile gets its new channel, and only then is
// live video requested again. The former channel's edits are not stored here; that takes a call to
// Save() beforehand.
void MotionAreaDialog::SwitchChannel() {
  if (m_stopped || !m_channelCombo) return;
  m_channel = m_channelCombo->GetIntValue();
  ConfigureFrameInterface* frame = m_host.DialogFrame();
  if (m_player) m_player->ReleaseAllResouse();
  if (frame && frame->m_Parent()) frame->m_Parent()->StopLive(frame->m_strDeviceUUID());
  if (m_player) m_player->SetPlayerChannel(m_channel, QString());
  requestLive();
  loadChannel();
}

// Repeated calls do nothing. The flag is set first, so a state change or channel switch that comes
// in during the teardown is already ignored.
void MotionAreaDialog::Stop() {
  if (m_stopped) return;
  m_stopped = true;
  if (m_player) {
    ConfigureFrameInterface* frame = m_host.DialogFrame();
    if (frame && frame->m_Parent()) frame->m_Parent()->StopLive(frame->m_strDeviceUUID());
    m_player->ReleaseAllResouse();
    platform::ViewFrame::removeFromSuperview(m_player);
    // With the pointers emptied, frames and audio that still arrive are dropped.
    m_player = nullptr;
    m_grid = nullptr;
  }
  if (m_backing) platform::ViewFrame::removeFromSuperview(m_backing);
  // The lists may outlive this call, so they are cut off from the host's delegate.
  if (m_channelCombo) m_channelCombo->setDelegate(nullptr);
  if (m_senseCombo) m_senseCombo->setDelegate(nullptr);
}

void MotionAreaDialog::UpdatePlayerState(int state) {
  if (m_stopped || !m_player) return;
  // Being allowed again starts a new live request. In other states the tile's resources are
  // released first and the state is shown afterwards.
  if (state == TileState::kAllowed) {
    m_player->UpdatePlayerState(state);
    requestLive();
    return;
  }
  m_player->ReleaseAllResouse();
  m_player->UpdatePlayerState(state);
  // The tile's state line reads above the grid drawn over the picture.
  if (BaseNSLable* line = m_player->centerInfoLabel()) line->raise();
}

// The four stream callbacks only pass their data to the tile and do nothing once it is gone.
void MotionAreaDialog::OnVideoFrame(const device::VideoFrame& frame) {
  if (m_player) m_player->OnVideoFrame(frame);
}

void MotionAreaDialog::OnVideoFormat(const device::VideoFormat& format) {
  if (m_player) m_player->OnVideoFormat(format);
}

void MotionAreaDialog::OnAudioFormat(const device::AudioFormat& format) {
  if (m_player) m_player->OnAudioFormat(format);
}

void MotionAreaDialog::OnAudioBlock(const device::AudioBlock& block) {
  if (m_player) m_player->OnAudioBlock(block);
}
