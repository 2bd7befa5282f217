// Talk and listening switched again and again while the camera's audio is in
// flight: closing a tile's sound never waits on itself, and the client goes
// on answering.
#include "../audio/AudioService.h"
#include "SimClip.h"
#include "SimIpCamera.h"
#include "ProcessStateGuard.h"
#include "SimPackets.h"
#include "SoundProbe.h"
#include "TestEnvironment.h"
#include "TileAudioRouter.h"
#include "audio/AudioTeardown.h"
#include "audio/TileAudio.h"
#include "device/ConnectAtom.h"
#include "device/ServerBase.h"
#include "device/TalkChannel.h"
#include "tile/PLAYERMESSAGE.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int kRounds = 50;

sim::SimClip talkClip() {
  static const QString path = sim::SimClip::generate(testenv::binaryDir() + "/fixtures");
  return path.isEmpty() ? sim::SimClip() : sim::SimClip::load(path);
}

// The talk tile's captured blocks go to the camera, as the talk panel sends them.
class TalkSender : public PLAYERMESSAGE {
 public:
  device::ServerBase* session = nullptr;
  void OnGetAudioRecordData(const uint8_t* data, int32_t length) override {
    if (session) session->OnGetAudioRecordData(data, length);
  }
};

class TalkTeardown : public ::testing::Test {
 protected:
  void SetUp() override {
    if (talkClip().isEmpty()) {
      if (testenv::servicesRequired()) FAIL() << "ffmpeg could not make the test clip";
      GTEST_SKIP() << "no ffmpeg";
    }
    camera.setClip(talkClip());
    camera.config().autoStream = true;
    camera.config().talkPeriodMs = 10;  // plenty of talk audio in flight
    ASSERT_TRUE(camera.start());
    router.listening = &tile;
    router.talking = &talkTile;
    atom.setM_pDelegate(&router);
    ASSERT_TRUE(atom.ConnectServer("127.0.0.1", camera.httpPort(), "admin", "secret"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return router.codes.contains(2); }, 5000)) << "no login";
    sender.session = atom.m_Camera();
    talkTile.setDelegate(&sender);
    atom.m_Camera()->RequestLive(0x1);
  }
  void TearDown() override {
    talkTile.setDelegate(nullptr);
    atom.DisConnectServer();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }
  int received(uint32_t command) const { return static_cast<int>(camera.packetsWith(command).size()); }

  ProcessStateGuard state{{.manualClock = false, .recordAlerts = false}};
  sim::SimIpCamera camera;
  soundtest::TileAudioRouter router;
  device::ConnectAtom atom{"camera"};
  TalkSender sender;
  Player_UI tile{{0, 0, 352, 288}, 1, QString()};
  Player_UI talkTile{{0, 0, 352, 288}, 2, QString()};
};

}  // namespace

// The camera's talk audio is heard on the talk tile, and ends with talk.
TEST_F(TalkTeardown, CameraTalkAudioPlaysOnTheTalkTileUntilTalkStops) {
  REQUIRE_SOUND_SERVER();
  camera.config().talkPeriodMs = 40;  // as the camera sends it
  talkTile.StartTalk(7);
  atom.m_Camera()->RequestTalk(true, device::TalkChannel);
  ASSERT_TRUE(QTest::qWaitFor([&] { return talkTile.audioUnit().IsAudioPlaying(); }, 5000));
  EXPECT_FALSE(tile.GetAudioState()) << "the talk audio goes to the talk tile only";
  std::optional<int> stream;
  ASSERT_TRUE(QTest::qWaitFor([&] { return (stream = soundtest::SoundProbe::StreamOnNullSink()).has_value(); }, 5000));
  const QByteArray recorded = soundtest::SoundProbe::Record(*stream, 1000);
  int loud = 0;
  EXPECT_GT(soundtest::SoundProbe::ToneShare(recorded, camera.config().talkToneHz, &loud), 0.7);
  EXPECT_GE(loud, 15);
  if (talkTile.GetAudioState()) talkTile.StopAudio();
  talkTile.StartTalk(0);
  atom.m_Camera()->RequestTalk(false, device::TalkChannel);
  ASSERT_TRUE(QTest::qWaitFor([&] { return received(0x703) == 1 && !camera.talkStreaming(); }, 5000));
  const int sent = camera.talkPacketsSent();
  ASSERT_TRUE(QTest::qWaitFor([&] { return router.talkBlocks == sent; }, 5000)) << "talk audio lost on the way";
  QTest::qWait(120);
  EXPECT_EQ(camera.talkPacketsSent(), sent) << "the camera streams on after 0x703";
  EXPECT_FALSE(talkTile.audioUnit().HasAudioOutput());
  EXPECT_FALSE(soundtest::SoundProbe::StreamOnNullSink().has_value()) << "the talk tile's stream stays open";
}

TEST_F(TalkTeardown, TalkStartedAndStoppedWhileItsAudioIsInFlight) {
  REQUIRE_SOUND_SERVER();
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE(round);
    talkTile.StartTalk(7);
    atom.m_Camera()->RequestTalk(true, device::TalkChannel);
    ASSERT_TRUE(QTest::qWaitFor([&] { return talkTile.audioUnit().IsAudioPlaying(); }, 5000))
        << "the camera's talk audio does not play";
    const int blocks = router.talkBlocks;
    ASSERT_TRUE(QTest::qWaitFor([&] { return router.talkBlocks >= blocks + 1 + round % 4; }, 5000));
    // As the talk panel ends talk: the output first, while talk is still on
    // and its audio keeps arriving, then the capture.
    if (talkTile.GetAudioState()) talkTile.StopAudio();
    if (talkTile.GetTalkState()) talkTile.StartTalk(0);
    EXPECT_FALSE(talkTile.GetTalkState());
    EXPECT_FALSE(talkTile.audioUnit().HasAudioOutput());
    atom.m_Camera()->RequestTalk(false, device::TalkChannel);
    // The client answers: its stop reaches the camera, which stops streaming.
    ASSERT_TRUE(QTest::qWaitFor([&] { return received(0x703) == round && !camera.talkStreaming(); }, 5000));
  }
  EXPECT_EQ(received(0x701), kRounds);
  EXPECT_GT(camera.talkPacketsReceived(), 0) << "the operator's talk audio reached the camera";
  EXPECT_TRUE(camera.layoutFaults().isEmpty()) << camera.layoutFaults().join("; ").toStdString();
  // Every output and input closed along the way is freed from the event loop.
  EXPECT_TRUE(QTest::qWaitFor([] { return audio::AudioTeardown::Pending() == 0; }, 5000));
}

TEST_F(TalkTeardown, ListeningSwitchedWhileTheCameraAudioIsInFlight) {
  REQUIRE_SOUND_SERVER();
  int requests = 0;
  for (int round = 1; round <= kRounds; ++round) {
    SCOPED_TRACE(round);
    tile.StartAudio();
    atom.m_Camera()->RequestAudio(1);
    ++requests;
    const int blocks = router.channelBlocks;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return tile.audioUnit().HasAudioOutput() && router.channelBlocks >= blocks + 1 + round % 2; }, 5000))
        << "the camera's audio does not reach the tile";
    if (round % 2) {
      // Asked again, the camera announces its format again: the output is
      // replaced from inside the session's delivery.
      const int formats = router.channelFormats;
      atom.m_Camera()->RequestAudio(1);
      ++requests;
      ASSERT_TRUE(QTest::qWaitFor([&] { return router.channelFormats > formats; }, 5000)) << "no second format";
      EXPECT_TRUE(tile.audioUnit().HasAudioOutput()) << "the second format reopens the output";
    }
    tile.StartAudio();  // listening off: the output is closed
    EXPECT_FALSE(tile.GetAudioState());
    EXPECT_FALSE(tile.audioUnit().HasAudioOutput());
    atom.m_Camera()->RequestAudio(0);
    ++requests;
    ASSERT_TRUE(QTest::qWaitFor([&] { return received(0x201) + received(0x202) >= requests + 1; }, 5000))
        << "the client no longer sends";
  }
  // Switched on once more, it plays.
  tile.StartAudio();
  atom.m_Camera()->RequestAudio(1);
  EXPECT_TRUE(QTest::qWaitFor([&] { return tile.audioUnit().IsAudioPlaying(); }, 5000));
  tile.StopAudio();
  EXPECT_TRUE(QTest::qWaitFor([] { return audio::AudioTeardown::Pending() == 0; }, 5000));
}
