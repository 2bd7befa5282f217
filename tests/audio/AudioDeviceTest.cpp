// The audio units against a real sound server with null devices.
#include "AudioService.h"
#include "../platform/LogCapture.h"
#include "audio/AudioPlayQueue.h"
#include "audio/AudioRecordUnit.h"
#include "audio/TileAudio.h"

#include <QTest>
#include <gtest/gtest.h>

#include <vector>

using namespace audio;

// By duration: about 200 ms queued (and two blocks, since one always stays
// behind) start the output, whatever the block size; about one second is kept.
TEST(AudioDevice, OutputStartsAfterTwoHundredMillisecondsOfAnyBlockSize) {
  REQUIRE_SOUND_SERVER();
  struct Case { int byteRate; int block; int startsAt; };
  // 16-bit: 640 (A-law, PCM), 1280 (IP camera A-law), 3200 (IMA ADPCM);
  // 8-bit: 320 and 1024 bytes of PCM; blocks longer than the start amount.
  for (const Case c : {Case{16000, 640, 5}, Case{16000, 1280, 3}, Case{16000, 3200, 2}, Case{16000, 4000, 2},
                       Case{8000, 320, 5}, Case{8000, 1024, 2}, Case{16000, 12000, 2}}) {
    TileAudio tile(nullptr);
    tile.OnAudioFormat(c.byteRate);
    ASSERT_TRUE(tile.HasAudioOutput()) << "no output device although the server runs";
    EXPECT_TRUE(tile.GetAudioState());
    const QByteArray block(c.block, 0);
    for (int i = 1; i < c.startsAt; ++i) tile.OnAudioBlock(block);
    EXPECT_FALSE(tile.IsAudioPlaying()) << c.block;
    EXPECT_EQ(tile.QueuedFrames(), c.startsAt - 1) << c.block;
    tile.OnAudioBlock(block);
    ASSERT_TRUE(tile.IsAudioPlaying()) << c.block;
    EXPECT_EQ(tile.Player()->FilledBuffers(), AudioPlayQueue::kBufferCount);
    EXPECT_GE(tile.QueuedFrames(), 1) << "one block always stays behind";
    tile.StopAudio();
    EXPECT_FALSE(tile.HasAudioOutput());
    EXPECT_FALSE(tile.GetAudioState());
  }
}

TEST(AudioDevice, OutputPlaysTheQueueDown) {
  REQUIRE_SOUND_SERVER();
  TileAudio tile(nullptr);
  tile.OnAudioFormat(16000);
  const QByteArray block(3200, 0);
  for (int i = 0; i < 5; ++i) tile.OnAudioBlock(block);
  ASSERT_TRUE(tile.IsAudioPlaying());
  // The output pulls: the queue runs down to the one block that always stays.
  EXPECT_TRUE(QTest::qWaitFor([&] { return tile.QueuedFrames() == 1; }, 10000));
  EXPECT_TRUE(QTest::qWaitFor([&] { return tile.Player()->BytesPlayed() > 4 * 3200; }, 10000));
  tile.StopAudio();
}

// More than the queue keeps at once: the oldest blocks go, counted, and
// stopping listening tells how many, once.
TEST(AudioDevice, BlocksTheQueueDropsAreToldOnceWhenListeningStops) {
  REQUIRE_SOUND_SERVER();
  TileAudio tile(nullptr);
  tile.OnAudioFormat(16000);
  const QByteArray block(640, 0);
  LogCapture log;
  for (int i = 0; i < 100; ++i) tile.OnAudioBlock(block);
  EXPECT_LE(tile.QueuedFrames() * block.size(), 16000);
  tile.StopAudio();
  tile.StopAudio();
  const QStringList told = log.lines().filter("blocks the output did not take in time");
  ASSERT_EQ(told.size(), 1) << log.lines().join('\n').toStdString();
  EXPECT_FALSE(told[0].contains("dropped 0 "));
}

TEST(AudioDevice, EightBitOutputForOtherByteRates) {
  REQUIRE_SOUND_SERVER();
  struct Case { int rate; int bits; };
  for (const Case c : {Case{8000, 8}, Case{4000, 16}, Case{16000, 16}, Case{11025, 8}}) {
    TileAudio tile(nullptr);
    tile.OnAudioFormat(c.rate);
    ASSERT_TRUE(tile.HasAudioOutput());
    EXPECT_EQ(tile.Player()->Bits(), c.bits) << c.rate;
  }
}

TEST(AudioDevice, CaptureDeliversExactBlocksByTalkType) {
  REQUIRE_SOUND_SERVER();
  struct Case { int type; int bytes; };
  for (const Case c : {Case{7, 640}, Case{6, 3200}, Case{5, 1024}, Case{4, 240}}) {
    std::vector<int> sizes;
    AudioRecordUnit unit([&](const uint8_t*, int len) { sizes.push_back(len); });
    unit.SetTalkAudioType(c.type);
    ASSERT_TRUE(unit.SetAudioRecoderParams(8000, 8, 1)) << "no input device although the server runs";
    ASSERT_TRUE(unit.PlayAudioRecoder());
    EXPECT_TRUE(QTest::qWaitFor([&] { return sizes.size() >= 3; }, 10000)) << c.type;
    unit.ReleaseAudioRecordUnit();
    ASSERT_GE(sizes.size(), 3u);
    EXPECT_EQ(sizes, std::vector<int>(sizes.size(), c.bytes)) << c.type;
  }
}

TEST(AudioDevice, TalkToggleStopsDeliveryAndClosesOutput) {
  REQUIRE_SOUND_SERVER();
  int blocks = 0;
  TileAudio tile([&](const uint8_t*, int len) { EXPECT_EQ(len, 640); ++blocks; });
  tile.OnAudioFormat(16000);
  tile.StartTalk(7);
  EXPECT_TRUE(tile.GetTalkState());
  EXPECT_TRUE(QTest::qWaitFor([&] { return blocks >= 2; }, 10000));
  tile.StartTalk(7);
  EXPECT_FALSE(tile.GetTalkState());
  EXPECT_FALSE(tile.HasAudioOutput()) << "closing talk closes the output too";
  EXPECT_TRUE(tile.GetAudioState()) << "the listening flag stays";
  const int seen = blocks;
  QTest::qWait(300);
  EXPECT_EQ(blocks, seen);
}
