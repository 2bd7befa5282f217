// The remote and local playback panels alone, their page replaced by a
// recorder of calls.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <chrono>
#include <thread>
#include <gtest/gtest.h>

#include "EngineProbe.h"
#include "MediaFixtures.h"
#include "ScopedTimeZone.h"
#include "TestEnvironment.h"
#include "ProcessStateGuard.h"
#include "platform/ImageView.h"
#include "platform/ManualScheduler.h"
#include "playback/FILE_OPRATION.h"
#include "playback/LocalPlayback_UI.h"
#include "playback/RemotePlaybackHost.h"
#include "playback/RemotePlayback_UI.h"
#include "tile/DecodeEngine.h"
#include "tile/PictureView.h"
#include "tile/Player_UI.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSSlider.h"

namespace {

constexpr int64_t kTen = 1709632800;  // 2024-03-05 10:00:00 UTC

class FakeHost : public RemotePlaybackHost, public FILE_OPRATION {
 public:
  QStringList calls;
  void RequestPlaybackData(int channel, int64_t begin, int64_t end) override {
    calls << QStringLiteral("play %1 %2 %3").arg(channel).arg(begin - kTen).arg(end - kTen);
  }
  void PlayBackIndexFeedback(int32_t index) override { calls << QStringLiteral("index %1").arg(index); }
  void StopDevicePlayback() override { calls << "stop"; }
  void StopRemoteFile() override { calls << "close"; }
  void showView() override { calls << "show"; }
  void Delete_File() override { calls << "delete"; }
};


int64_t Micros(int64_t secondsAfterTen, int64_t ms = 0) { return ((kTen + secondsAfterTen) * 1000 + ms) * 1000; }

TEST(RemotePanel, OpensOnTheRangeAndFollowsThePictureOnScreen) {
  testenv::ScopedTimeZone zone("UTC0");
  FakeHost host;
  RemotePlayback_UI panel({0, 0, 1000, 700}, kTen, kTen + 1800, 2);
  panel.setM_pParent(&host);
  EXPECT_EQ(panel.slider()->slider()->minimum(), 0);
  EXPECT_EQ(panel.slider()->slider()->maximum(), 1800);
  EXPECT_EQ(panel.startLabel()->stringValue(), "2024-03-05 10:00:00");
  EXPECT_EQ(panel.stopLabel()->stringValue(), "2024-03-05 10:30:00");
  EXPECT_TRUE(panel.m_bWaitFrameHeader());

  // Before the header: frames and index reports are dropped.
  const uint8_t bytes[8] = {0, 0, 0, 1, 0x65, 1, 2, 3};
  panel.OnVideoFrame(device::VideoFrame::Make(2, bytes, 8, Micros(0), true, 0));
  EXPECT_EQ(panel.player()->engine().QueuedFrames(), 0u);
  panel.PlayBackIndexFeedback(0);
  EXPECT_TRUE(host.calls.isEmpty());
  panel.OnVideoFormat(device::VideoFormat(2, 160, 96));
  EXPECT_FALSE(panel.m_bWaitFrameHeader());
  for (int index : {0, 6, 12}) panel.PlayBackIndexFeedback(index);
  EXPECT_EQ(host.calls, (QStringList{"index 0", "index 6", "index 12"}));

  panel.PlayBackTimeStampFeedback(Micros(300, 400));
  EXPECT_EQ(panel.slider()->GetSliderValue(), 300);
  EXPECT_EQ(panel.sliderFilter().lastTime(), kTen + 300);
  panel.PlayBackTimeStampFeedback(0);
  EXPECT_EQ(panel.slider()->GetSliderValue(), 300);

  // A seek: stop, then the new range; nothing of the old stream afterwards.
  host.calls.clear();
  panel.Slider_TouchBegin();
  panel.PlayBackTimeStampFeedback(Micros(310));
  EXPECT_EQ(panel.slider()->GetSliderValue(), 300);
  panel.Slider_Change(600);
  EXPECT_EQ(panel.startLabel()->stringValue(), "2024-03-05 10:10:00");
  panel.Slider_Release(600, panel.slider());
  EXPECT_EQ(host.calls, (QStringList{"stop", "play 2 600 1800"}));
  EXPECT_TRUE(panel.m_bWaitFrameHeader());
  EXPECT_TRUE(panel.sliderFilter().forward());
  panel.PlayBackIndexFeedback(18);
  EXPECT_EQ(host.calls.size(), 2);
  panel.PlayBackTimeStampFeedback(Micros(301));  // late frame of the old stream
  EXPECT_NE(panel.slider()->GetSliderValue(), 301);
  panel.OnVideoFormat(device::VideoFormat(2, 160, 96));
  panel.PlayBackTimeStampFeedback(Micros(600));
  EXPECT_EQ(panel.slider()->GetSliderValue(), 600);

  host.calls.clear();
  panel.CloseResponse_PlayBack();
  EXPECT_EQ(panel.player(), nullptr);
  EXPECT_EQ(host.calls, QStringList{"close"});
}

class LocalPanel : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = QString::fromStdString(mediatest::ScratchDir("local-panel"));
  }
  // Runs the panel's read timer on the test clock, a millisecond a step,
  // letting the tile's pictures in, until the panel has played out; then
  // waits for the tile's decode thread to show what it was handed.
  template <typename Shown>
  bool PlayOut(LocalPlayback_UI& panel, Shown shown) {
    QElapsedTimer guard;
    guard.start();
    while (!panel.playedOut() && guard.elapsed() < 30000) {
      clock.advance(1);
      QCoreApplication::processEvents();
    }
    return panel.playedOut() && QTest::qWaitFor(shown, 30000);
  }
  ProcessStateGuard state{{.recordAlerts = false}};
  QString dir;
  platform::ManualScheduler& clock = state.clock();
  FakeHost host;
};

TEST_F(LocalPanel, HandsEveryFrameToTheTileInOrderAndShowsTheEndImage) {
  MEDIA_REQUIRE_TOOL("ffmpeg");
  testenv::ScopedTimeZone zone("UTC0");
  const mediatest::StreamShape& shape = mediatest::Streams().back();
  const QString clip = dir + "/1700000000.mp4";
  const auto info =
      mediatest::WriteClip(mediatest::StreamPath(shape), clip.toStdString(), shape.width, shape.height);
  ASSERT_GT(info.samples, 10);
  // The tile reports the time stamp of every picture it decodes.
  LocalPlayback_UI panel({0, 0, 800, 600}, clip, 1, EngineRig::MakeClock(0));
  panel.setDelegate(&host);
  QByteArray handed;
  QList<int64_t> stamps;
  int keys = 0;
  panel.setFrameObserver([&](const playback::LocalFrameJoiner::Frame& f) {
    handed += f.data;
    stamps << f.timeStampMicros;
    keys += f.key ? 1 : 0;
  });
  panel.show();
  EXPECT_EQ(panel.titleLabel()->stringValue(), "2023-11-14 22:13:20");
  EXPECT_EQ(panel.m_iTotalFrameCount(), static_cast<uint32_t>(info.samples));
  EXPECT_EQ(panel.timing().ticksPerSecond, 3000u);
  EXPECT_EQ(panel.timing().timerPeriodMs, 1);
  ASSERT_TRUE(panel.isTimerRunning());
  ASSERT_TRUE(PlayOut(panel, [&] { return panel.shownPictures() == info.samples; }))
      << "shown " << panel.shownPictures() << " of " << info.samples << ", handed " << stamps.size();
  EXPECT_FALSE(panel.isTimerRunning());
  ASSERT_NE(panel.endImage(), nullptr);
  EXPECT_EQ(panel.lastShownTimeStamp(), int64_t{40'000} * (info.samples - 1));

  // Frames stamped with the sample times in microseconds, the first alone a
  // key frame; joined, they decode to the source's pictures (none lost).
  ASSERT_EQ(stamps.size(), info.samples);
  for (int i = 0; i < stamps.size(); ++i) EXPECT_EQ(stamps[i], int64_t{40'000} * i) << i;
  EXPECT_EQ(keys, 1);
  const std::string joined = (dir + "/handed.h264").toStdString();
  mediatest::WriteFile(joined, mediatest::Bytes(handed.begin(), handed.end()));
  EXPECT_EQ(mediatest::FfmpegMd5(joined), mediatest::FfmpegMd5(mediatest::StreamPath(shape)));

  panel.CloseResponse();
  EXPECT_EQ(host.calls, QStringList{"show"});
  EXPECT_EQ(panel.player(), nullptr);
}

TEST_F(LocalPanel, AClipThatCannotBeReadLeavesAPanelWhoseButtonsWork) {
  QFile junk(dir + "/1700000000.mp4");
  ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
  junk.write(QByteArray(4096, 'j'));
  junk.close();
  // A missing path and a folder do not open; the junk file opens as a clip
  // without video samples and is played out at the first tick.
  for (const QString& path : {dir + "/missing.mp4", dir, junk.fileName()}) {
    SCOPED_TRACE(path.toStdString());
    host.calls.clear();
    LocalPlayback_UI panel({0, 0, 800, 600}, path, 0);
    panel.setDelegate(&host);
    if (path == junk.fileName()) {
      EXPECT_EQ(panel.m_iTotalFrameCount(), 0u);
      clock.advance(panel.timing().timerPeriodMs);
      EXPECT_TRUE(panel.playedOut());
      EXPECT_NE(panel.endImage(), nullptr);
    }
    EXPECT_FALSE(panel.isTimerRunning());
    panel.LocalFileResponse(1);  // not the delete button
    EXPECT_TRUE(host.calls.isEmpty());
    panel.LocalFileResponse(3);
    EXPECT_EQ(host.calls, (QStringList{"delete", "show"}));
  }
}

}  // namespace
