/*
 * Shows one recording streamed from a device, with a video tile, a close button and a slider
 * across the recording's time range. Media comes in from the page and goes to the tile; the time
 * stamps the tile reports pass through m_filter and move the slider. Letting go of the slider, or
 * the link coming back, asks the page for a new stream. From the moment a stream is given up until
 * the next video format arrives, m_waitHeader holds back frames and index feedback, so nothing of
 * the old stream slips into the new one.
 */
#include "playback/RemotePlayback_UI.h"

#include <algorithm>
#include <utility>

#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/ViewFrame.h"
#include "playback/PlaybackTileRelease.h"
#include "playback/RemotePlaybackHost.h"
#include "tile/Player_UI.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSSlider.h"
#include "ui/GlobalFunctions.h"
#include "ui/NSColorView.h"
#include "ui/TileState.h"

using platform::Rect;

namespace {
constexpr double kRemoteBandHeight = 40;
constexpr double kBarHeight = 60;
constexpr double kLabelWidth = 200;
constexpr double kRemoteButtonWidth = 90;
}  // namespace

// begin seeds both the label base m_start and the filter. Nothing is requested here: the page sets
// itself as parent and then asks for the stream.
RemotePlayback_UI::RemotePlayback_UI(const Rect& frame, int64_t begin, int64_t end, int channel,
                                     std::shared_ptr<tile::EngineClock> clock)
    : BaseSkinEdgeView(frame), m_channel(channel), m_start(begin), m_end(end), m_filter(begin) {
  SetupUI(std::move(clock));
}

// The tile may already have been released by the close button or by ReleaseAllResource, so
// releaseTile has to cope with repeated calls on the same pointer.
RemotePlayback_UI::~RemotePlayback_UI() { playback::releaseTile(m_pPlayer); }

void RemotePlayback_UI::SetupUI(std::shared_ptr<tile::EngineClock> clock) {
  const double left = GetLeftEdgePosition();
  const double width = GetViewContentWidth();
  const double height = GetViewContentHeight() - 5;
  const double bottom = GetBottomEdgeHeight();
  auto* body = new NSColorView({left, bottom, width, height});
  body->setBackgroundColor(0, 0, 0);
  platform::ViewFrame::addSubview(this, body);

  auto* band = AddImageViewToView({0, height - kRemoteBandHeight, width, kRemoteBandHeight},
                                  GlobalFunctions::GetImage("table_list_header"), 2, body);
  m_pCloseButton = AddButtonToView({5, height - kRemoteBandHeight + 5, kRemoteButtonWidth, kRemoteBandHeight - 10},
                                   GlobalFunctions::GetLocalString("RemotePlayback_UI_Close"),
                                   GlobalFunctions::GetImage("serverlist_edit_btn_back"), nullptr, 1, body);
  if (m_pCloseButton) {
    m_pCloseButton->setTextColor(platform::Colors::rgb(0.855, 0.855, 0.855));
    m_pCloseButton->setFont(platform::Fonts::boldSystemFont());
    connect(m_pCloseButton, &BaseNSButton::clicked, this, [this] { CloseResponse_PlayBack(); });
  }
  Q_UNUSED(band);

  // The tile takes what the two bars leave. With a height of 600 it is 500 high, from 60 to 560,
  // above the slider bar and below the close button's band.
  const double tileHeight = height - kRemoteBandHeight - kBarHeight;
  m_pPlayer = new Player_UI({0, kBarHeight, width, tileHeight}, m_channel, QStringLiteral("PLAYBACK"), std::move(clock));
  m_pPlayer->setPlayBack(true);
  m_pPlayer->setSupportMouse(false);
  platform::ViewFrame::addSubview(body, m_pPlayer);
  m_pPlayer->setNewFrame({0, kBarHeight, width, tileHeight});
  // Makes this panel the receiver of the tile's feedback about shown frames.
  m_pPlayer->setDelegate(this);

  AddImageViewToView({0, 0, width, kBarHeight}, GlobalFunctions::GetImage("serverlist_edit_title"), 3, body);
  const QColor textColor = platform::Colors::rgb(0.92, 0.91, 0.90);
  const double labelY = (kBarHeight - 24) / 2;
  m_pStartLable = AddLableToView({10, labelY, kLabelWidth, 24}, GlobalFunctions::LongTimeToString(m_start), 1, body);
  m_pStopLable = AddLableToView({width - kLabelWidth - 10, labelY, kLabelWidth, 24},
                                GlobalFunctions::LongTimeToString(m_end), 2, body);
  for (BaseNSLable* label : {m_pStartLable.data(), m_pStopLable.data()}) {
    if (!label) continue;
    label->setAlignment(2);
    label->setTextColor(textColor);
    label->setFont(platform::Fonts::boldSystemFont(1.2));
  }
  const double sliderX = kLabelWidth + 20;
  // The slider counts seconds from m_start: a recording from 1000 to 4600 gives 0 to 3600. An end
  // before the start gives 0 instead of a negative range.
  const auto range = static_cast<float>(std::max<int64_t>(0, m_end - m_start));
  // In a body 900 wide the slider runs from 220 to 680, 10 points clear of the labels on either
  // side.
  m_pSlider = AddSliderToView({sliderX, labelY, width - 2 * sliderX, 24}, 0, range, 1, false, false, body);
  if (m_pSlider) {
    m_pSlider->setDelegate(this);
    m_pSlider->setSliderContinues(false);
  }
}

void RemotePlayback_UI::OnVideoFrame(const device::VideoFrame& frame) {
  // Frames ahead of the format are dropped, since after a seek they may belong to the stream just
  // stopped.
  if (m_waitHeader || !m_pPlayer) return;
  m_pPlayer->OnVideoFrame(frame);
}

void RemotePlayback_UI::OnVideoFormat(const device::VideoFormat& format) {
  if (m_pPlayer) m_pPlayer->OnVideoFormat(format);
  // Opened only after the tile has the format, so the first frame let through finds it ready.
  m_waitHeader = false;
}

void RemotePlayback_UI::OnAudioFormat(const device::AudioFormat& format) {
  if (m_pPlayer) m_pPlayer->OnAudioFormat(format);
}

void RemotePlayback_UI::OnAudioBlock(const device::AudioBlock& block) {
  if (m_pPlayer) m_pPlayer->OnAudioBlock(block);
}

void RemotePlayback_UI::PlayBackIndexFeedback(int32_t frameIndex) {
  // After a seek the old stream is over: its indexes would follow the stop.
  if (m_waitHeader || !m_pParent) return;
  m_pParent->PlayBackIndexFeedback(frameIndex);
}

void RemotePlayback_UI::PlayBackTimeStampFeedback(int64_t timeStamp) {
  const std::optional<int64_t> value = m_filter.OnFrameShown(timeStamp);
  // The filter may answer with nothing, and then the slider stays where it is.
  if (value && m_pSlider) m_pSlider->SetSliderValue(static_cast<int32_t>(*value));
}

void RemotePlayback_UI::Slider_TouchBegin() { m_filter.TouchBegin(); }

void RemotePlayback_UI::Slider_Change(int32_t value) {
  // The start label follows the drag: with m_start 1000 and the slider at 90 it shows the time
  // 1090.
  if (m_pStartLable) m_pStartLable->setStringValue(GlobalFunctions::LongTimeToString(m_start + value));
}

void RemotePlayback_UI::Slider_Release(int32_t value, BaseNSSlider* /*view*/) {
  if (m_pStartLable) m_pStartLable->setStringValue(GlobalFunctions::LongTimeToString(m_start + value));
  // The filter is told of the release even without a parent, so it does not stay in the touched
  // state.
  const int64_t target = m_filter.Release(value);
  if (!m_pParent) return;
  // The order matters: stop the old stream, empty the tile, close the gate, and only then ask
  // again. Asking first would let the stop hit the new stream.
  m_pParent->StopDevicePlayback();
  if (m_pPlayer) m_pPlayer->ReleaseAllResouse();
  m_waitHeader = true;
  m_pParent->RequestPlaybackData(m_channel, target, m_end);
}

void RemotePlayback_UI::UpdatePlayerState(int state) {
  if (!m_pPlayer) return;
  if (state != TileState::kAllowed) {
    // The tile is emptied before it is told the state. No request goes out now; m_linkLost leaves
    // that to the next kAllowed.
    m_pPlayer->ReleaseAllResouse();
    m_waitHeader = true;
    m_linkLost = true;
    m_pPlayer->UpdatePlayerState(state);
    return;
  }
  // A login of a device whose link never broke changes nothing.
  if (!std::exchange(m_linkLost, false)) return;
  m_pPlayer->UpdatePlayerState(state);
  if (!m_pParent) return;
  // Asked again as a seek would, from where the picture stood.
  const int64_t target = m_filter.Resume();
  m_waitHeader = true;
  // Only the start moves; the end stays that of the recording first opened.
  m_pParent->RequestPlaybackData(m_channel, target, m_end);
}

void RemotePlayback_UI::ReleaseAllResource() { playback::releaseTile(m_pPlayer); }

void RemotePlayback_UI::CloseResponse_PlayBack() {
  // StopRemoteFile leads the page back into this object, where it clears the parent and calls
  // ReleaseAllResource before removing the panel.
  playback::releaseTile(m_pPlayer);
  // The page removes this panel: nothing of it is touched afterwards.
  if (m_pParent) m_pParent->StopRemoteFile();
}
