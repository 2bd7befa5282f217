// A process that finds no sound server: the units report failure, nothing
// hangs, and a tile goes on silent.
#include "audio/AudioRecordUnit.h"
#include "audio/TileAudio.h"
#include "device/tWAVEFORMATEX.h"
#include "tile/Player_UI.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {
// Before the application object exists, so Qt never sees a server.
const bool kNoServer = [] {
  qputenv("PULSE_SERVER", "unix:/nonexistent/cms-no-sound-server");
  return true;
}();
}  // namespace

TEST(AudioSilent, ListeningGoesOnSilent) {
  ASSERT_TRUE(kNoServer);
  audio::TileAudio tile(nullptr);
  tile.OnAudioDateFormatHead(16000);
  EXPECT_FALSE(tile.HasAudioOutput());
  const QByteArray block(640, 1);
  for (int i = 0; i < 20; ++i)
    tile.OnAudioDate(reinterpret_cast<const uint8_t*>(block.constData()), block.size(), i * 40000);
  EXPECT_FALSE(tile.IsAudioPlaying());
  EXPECT_EQ(tile.QueuedFrames(), 0) << "blocks are dropped, not piled up";
  tile.StopAudio();
}

TEST(AudioSilent, TalkCaptureReportsFailureAndDeliversNothing) {
  int blocks = 0;
  audio::AudioRecordUnit unit([&](const uint8_t*, int) { ++blocks; });
  unit.SetTalkAudioType(7);
  EXPECT_FALSE(unit.SetAudioRecoderParams(8000, 8, 1));
  EXPECT_FALSE(unit.PlayAudioRecoder());

  audio::TileAudio tile([&](const uint8_t*, int) { ++blocks; });
  tile.StartTalk(7);
  EXPECT_TRUE(tile.GetTalkState()) << "the flag stays on so the next toggle releases";
  QTest::qWait(100);
  EXPECT_EQ(blocks, 0);
  tile.StartTalk(7);
  EXPECT_FALSE(tile.GetTalkState());
}

TEST(AudioSilent, ATileGoesOnWithoutSound) {
  Player_UI tile({0, 0, 352, 288}, 1, QString());
  device::tWAVEFORMATEX format;
  format.nAvgBytesPerSec = 16000;
  tile.OnAudioDateFormatHead(0, format);
  EXPECT_TRUE(tile.GetAudioState()) << "listening is on, the output just is not there";
  EXPECT_FALSE(tile.audioUnit().HasAudioOutput());
  const QByteArray block(640, 0);
  for (int i = 0; i < 12; ++i)
    tile.OnAudioDate(0, reinterpret_cast<const uint8_t*>(block.constData()), block.size(), i * 40000);
  tile.StartTalk(7);
  EXPECT_TRUE(tile.GetTalkState());
  tile.UpdatePlayerState(0);
  EXPECT_FALSE(tile.GetAudioState());
  EXPECT_FALSE(tile.GetTalkState());
}
