/*
 * Builds the panel of one clip and drives its playback from a repeating timer. SetupUI either goes
 * straight to play() or, while the clip is still being finished, has m_finishWatch look again
 * until play() can run. Each tick first offers the frame kept in m_waiting and reads on only once
 * that is gone, so frames reach the tile in reading order. Closing, deleting and destruction all
 * stop the read timer before the tile is released, so no tick works on a tile being let go.
 */
#include "playback/LocalPlayback_UI.h"

#include <QLoggingCategory>

#include "platform/Colors.h"
#include "platform/Fonts.h"
#include "platform/ImageView.h"
#include "platform/ViewFrame.h"
#include "playback/FILE_OPRATION.h"
#include "playback/PlaybackTileRelease.h"
#include "playback/records/LocalClipName.h"
#include "tile/DecodeEngine.h"
#include "tile/FinishingWriters.h"
#include "tile/FrameQueue.h"
#include "tile/Player_UI.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSLable.h"
#include "ui/GlobalFunctions.h"
#include "ui/NSColorView.h"

using platform::Rect;

namespace {
// Info and debug messages stay off unless logging rules turn them on.
Q_LOGGING_CATEGORY(lcLocalPanel, "cms.playback.local", QtWarningMsg)
constexpr double kLocalBandHeight = 40;
constexpr double kLocalButtonWidth = 90;
constexpr int32_t kDeleteTag = 3;
}  // namespace

// SetupUI comes last because it may open the clip and start the read timer at once. The delegate
// and the observer are still unset then; frames go out only from the first tick on.
LocalPlayback_UI::LocalPlayback_UI(const Rect& frame, const QString& path, int channel,
                                   std::shared_ptr<tile::EngineClock> clock)
    : BaseSkinEdgeView(frame),
      m_path(path),
      m_channel(channel),
      m_ReadTimer([this] { onTimer(); }),
      m_finishWatch([this] { playOnceFinished(); }) {
  SetupUI(std::move(clock));
}

LocalPlayback_UI::~LocalPlayback_UI() {
  stopReadTimer();
  playback::releaseTile(m_pPlayer);
}

void LocalPlayback_UI::SetupUI(std::shared_ptr<tile::EngineClock> clock) {
  const double width = GetViewContentWidth();
  const double height = GetViewContentHeight() - 5;
  auto* body = new NSColorView({GetLeftEdgePosition(), GetBottomEdgeHeight(), width, height});
  body->setBackgroundColor(0, 0, 0);
  platform::ViewFrame::addSubview(this, body);
  m_body = body;

  // The band takes the top 40 of the body and the tile the rest: with a height of 440 the tile
  // covers 0 to 400 and the band 400 to 440.
  const double bandY = height - kLocalBandHeight;
  AddImageViewToView({0, bandY, width, kLocalBandHeight}, GlobalFunctions::GetImage("table_list_header"), 2, body);
  // Leaves the room of two buttons on either side, which keeps the title centred: on a width of
  // 800 it runs from 200 to 600.
  m_pTitleLable = AddLableToView({2 * kLocalButtonWidth + 20, bandY + 8, width - 4 * kLocalButtonWidth - 40, 24},
                                 GlobalFunctions::LongTimeToString(playback::LocalClipName::StartOfPath(m_path)), 1,
                                 body);
  if (m_pTitleLable) {
    m_pTitleLable->setAlignment(2);
    m_pTitleLable->setFont(platform::Fonts::boldSystemFont(1.3));
    m_pTitleLable->setTextColor(platform::Colors::rgb(0.92, 0.91, 0.90));
  }
  const auto buttonImage = GlobalFunctions::GetImage("serverlist_edit_btn_back");
  m_pCloseButton = AddButtonToView({5, bandY + 5, kLocalButtonWidth, kLocalBandHeight - 10},
                                   GlobalFunctions::GetLocalString("RemotePlayback_UI_Close"), buttonImage, nullptr, 1,
                                   body);
  m_pDeleteButton = AddButtonToView({kLocalButtonWidth + 10, bandY + 5, kLocalButtonWidth, kLocalBandHeight - 10},
                                    GlobalFunctions::GetLocalString("LocalPlayback_UI_Delete"), buttonImage, nullptr,
                                    kDeleteTag, body);
  for (BaseNSButton* button : {m_pCloseButton.data(), m_pDeleteButton.data()}) {
    if (!button) continue;
    button->setTextColor(platform::Colors::rgb(0.855, 0.855, 0.855));
    button->setFont(platform::Fonts::boldSystemFont());
  }
  if (m_pCloseButton) connect(m_pCloseButton, &BaseNSButton::clicked, this, [this] { CloseResponse(); });
  if (m_pDeleteButton) {
    connect(m_pDeleteButton, &BaseNSButton::clicked, this, [this] { LocalFileResponse(m_pDeleteButton->tag()); });
  }

  const Rect tileFrame{0, 0, width, bandY};
  m_pPlayer = new Player_UI(tileFrame, m_channel, QStringLiteral("PLAYBACK"), std::move(clock));
  m_pPlayer->setSupportMouse(false);
  m_pPlayer->setDelegate(this);
  platform::ViewFrame::addSubview(body, m_pPlayer);
  m_pPlayer->setNewFrame(tileFrame);

  // A clip still being written is not opened at all here; only the watch started below can lead to
  // play().
  if (!tile::FinishingWriters::IsFinishing(m_path)) return play();
  m_pFinishingLable = AddLableToView({0, bandY / 2 - 15, width, 30},
                                     GlobalFunctions::GetLocalString("LocalPlayback_UI_Finishing"), 0, body);
  if (m_pFinishingLable) {
    m_pFinishingLable->setAlignment(2);  // centred
    m_pFinishingLable->setTextColor(platform::Colors::rgb(0.92, 0.91, 0.90));
  }
  m_finishWatch.startRepeating(kFinishingLookMs);
}

// The timer period comes from the reader's timing, so the clip must be open before the timer
// starts. When opening fails the panel stays up with an idle tile and no timer.
void LocalPlayback_UI::play() {
  if (StartRead()) {
    startReadTimer(m_reader.timing().timerPeriodMs);
  } else {
    qCWarning(lcLocalPanel) << "Read faile failed";
  }
}

void LocalPlayback_UI::playOnceFinished() {
  if (tile::FinishingWriters::IsFinishing(m_path)) return;
  // The watch repeats until cancelled, so it stops before playing; otherwise each further look
  // would open the clip again.
  m_finishWatch.cancel();
  if (m_pFinishingLable) m_pFinishingLable->hide();
  play();
}

bool LocalPlayback_UI::StartRead() {
  if (!m_reader.Open(m_path)) return false;
  m_totalFrames = m_reader.sampleCount();
  m_ticks = 0;
  // Lengths are unsigned in the clip and signed in the format: 4294967295 becomes 2147483647
  // instead of a negative side.
  const auto side = [](uint32_t length) { return static_cast<int>(std::min<uint32_t>(length, INT32_MAX)); };
  if (m_pPlayer)
    m_pPlayer->OnVideoFormat(device::VideoFormat(m_channel, side(m_reader.width()), side(m_reader.height())));
  return true;
}

// A call while the timer runs is ignored and the first period stays. A period of 0 or less is
// raised to 1 ms.
void LocalPlayback_UI::startReadTimer(int periodMs) {
  if (m_ReadTimer.isPending()) return;
  m_ReadTimer.startRepeating(std::max(1, periodMs));
}

void LocalPlayback_UI::stopReadTimer() { m_ReadTimer.cancel(); }

// m_ticks counts read steps, not frames, and stands still while a frame waits. A frame handed over
// late therefore carries the count of the tick that completed it.
void LocalPlayback_UI::handOver(const playback::LocalFrameJoiner::Frame& frame) {
  if (!m_pPlayer) return;
  if (m_observer) m_observer(frame);
  m_pPlayer->OnVideoFrame(device::VideoFrame::Make(m_channel, reinterpret_cast<const uint8_t*>(frame.data.constData()),
                                                   static_cast<int>(frame.data.size()), frame.timeStampMicros,
                                                   frame.key, m_ticks));
}

// Uses the tile unchecked: callers make sure m_pPlayer is set first.
bool LocalPlayback_UI::tileHasRoom() const {
  const tile::DecodeEngine& engine = m_pPlayer->engine();
  return m_reader.timing().MayHandFrame(engine.QueuedFrames(), engine.QueuedBytes(), tile::FrameQueue::kMaxBytes);
}

void LocalPlayback_UI::onTimer() {
  if (!m_pPlayer) return;
  if (m_waiting) {
    // The tile holds about a second of frames: the next one waits.
    if (!tileHasRoom()) return;
    handOver(*m_waiting);
    m_waiting.reset();
  }
  // Reached when the last frame had to wait: the reader had ended on an earlier tick, but the end
  // was put off until that frame was handed over.
  if (m_reader.ended()) {
    endPlayback();
    return;
  }
  ++m_ticks;
  std::optional<playback::LocalFrameJoiner::Frame> done = m_reader.ReadStep();
  if (done) {
    if (tileHasRoom()) {
      handOver(*done);
    } else {
      // The timer keeps running, and nothing more is read until this frame has gone, so at most
      // one frame waits outside the tile.
      m_waiting = std::move(done);
    }
  }
  if (m_reader.ended() && !m_waiting) endPlayback();
}

void LocalPlayback_UI::PlayBackTimeStampFeedback(int64_t timeStamp) {
  ++m_shown;
  m_lastShown = timeStamp;
}

// Played out means that the last frame was handed over; the tile may still hold queued pictures.
// The check on m_pEndImage keeps a second call from adding another image.
void LocalPlayback_UI::endPlayback() {
  stopReadTimer();
  m_playedOut = true;
  if (m_pEndImage || !m_pPlayer || !m_body) return;
  m_pEndImage = AddImageViewToView(platform::ViewFrame::frame(m_pPlayer), GlobalFunctions::GetImage("playerback.png"),
                                   1, m_body);
}

// Both timers stop before the tile goes. Leaving the superview is the last step, and nothing of
// the panel is used after it.
void LocalPlayback_UI::CloseResponse() {
  if (m_delegate) m_delegate->showView();
  stopReadTimer();
  m_finishWatch.cancel();
  playback::releaseTile(m_pPlayer);
  platform::ViewFrame::removeFromSuperview(this);
}

// Other tags are ignored. The delegate hears Delete_File before the showView that CloseResponse
// sends, and it gets no path, so it must know itself which clip is meant.
void LocalPlayback_UI::LocalFileResponse(int32_t tag) {
  if (tag != kDeleteTag) return;
  if (m_delegate) m_delegate->Delete_File();
  CloseResponse();
}
