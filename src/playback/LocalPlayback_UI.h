#pragma once

#include <QPointer>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/DelayedCall.h"
#include "platform/ImageView.h"
#include "playback/records/LocalClipReader.h"
#include "tile/PLAYERMESSAGE.h"
#include "tile/Player_UI.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseSkinEdgeView.h"

class FILE_OPRATION;

namespace tile {
class EngineClock;
}

// Plays one local clip: reads its H.264 stream one unit a tick, joins the
// units of one sample time into a frame and hands the frames to its tile,
// which paces them by their timestamps. Close and delete buttons; an end
// image once the clip is played out. The tile tells it the time stamp of
// every picture it shows. A clip that a stopped recording is still finishing
// on the disk is not read yet: the panel says so, and plays it once it is
// whole.
class LocalPlayback_UI : public BaseSkinEdgeView, public PLAYERMESSAGE {
  Q_OBJECT
 public:
  // How often a clip being finished is looked at again, in milliseconds.
  static constexpr int kFinishingLookMs = 250;

  LocalPlayback_UI(const platform::Rect& frame, const QString& path, int channel,
                   std::shared_ptr<tile::EngineClock> clock = nullptr);
  ~LocalPlayback_UI() override;

  void setDelegate(FILE_OPRATION* delegate) { m_delegate = delegate; }
  FILE_OPRATION* delegate() const { return m_delegate; }

  bool StartRead();
  void startReadTimer(int periodMs);
  void stopReadTimer();
  void onTimer();
  void CloseResponse();
  void LocalFileResponse(int32_t tag);

  // The tile.
  bool RespondsToPlayBackTimeStampFeedback() const override { return true; }
  void PlayBackTimeStampFeedback(int64_t timeStamp) override;

  // Tests: sees every frame as it goes to the tile.
  using FrameObserver = std::function<void(const playback::LocalFrameJoiner::Frame&)>;
  void setFrameObserver(FrameObserver observer) { m_observer = std::move(observer); }

  const QString& m_strFilePath() const { return m_path; }
  int m_iPlayerChannel() const { return m_channel; }
  uint32_t m_iTotalFrameCount() const { return m_totalFrames; }
  int m_iPlayedFrameCount() const { return m_ticks; }
  const playback::LocalPlaybackTiming& timing() const { return m_reader.timing(); }
  bool isTimerRunning() const { return m_ReadTimer.isPending(); }
  bool playedOut() const { return m_playedOut; }
  int shownPictures() const { return m_shown.load(); }
  int64_t lastShownTimeStamp() const { return m_lastShown; }
  Player_UI* player() const { return m_pPlayer; }
  BaseNSLable* titleLabel() const { return m_pTitleLable; }
  BaseNSButton* closeButton() const { return m_pCloseButton; }
  BaseNSButton* deleteButton() const { return m_pDeleteButton; }
  platform::ImageView* endImage() const { return m_pEndImage; }
  // Shown while the clip is being finished.
  BaseNSLable* finishingLabel() const { return m_pFinishingLable; }

 private:
  void SetupUI(std::shared_ptr<tile::EngineClock> clock);
  void handOver(const playback::LocalFrameJoiner::Frame& frame);
  bool tileHasRoom() const;
  void endPlayback();
  void play();
  void playOnceFinished();

  QString m_path;
  int m_channel;
  FILE_OPRATION* m_delegate = nullptr;
  playback::LocalClipReader m_reader;
  std::optional<playback::LocalFrameJoiner::Frame> m_waiting;  // a frame the tile had no room for
  uint32_t m_totalFrames = 0;
  int m_ticks = 0;
  bool m_playedOut = false;
  std::atomic<int> m_shown{0};  // read by tests from the tile's decode thread
  int64_t m_lastShown = -1;
  FrameObserver m_observer;
  platform::DelayedCall m_ReadTimer;
  platform::DelayedCall m_finishWatch;
  QPointer<Player_UI> m_pPlayer;
  QPointer<BaseNSLable> m_pTitleLable;
  QPointer<BaseNSButton> m_pCloseButton;
  QPointer<BaseNSButton> m_pDeleteButton;
  QPointer<platform::ImageView> m_pEndImage;
  QPointer<BaseNSLable> m_pFinishingLable;
  QPointer<QWidget> m_body;
};
