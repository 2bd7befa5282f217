// The live page against a simulated DVR2 recorder: a channel's audio reaches
// only the tile showing that channel, a channel added to a running stream
// gets its format and decodes, and a key-frame request is answered with a
// key frame.
#include "../audio/AudioService.h"
#include "LivePageFixture.h"
#include "SimBytes.h"
#include "SimDvr2Recorder.h"
#include "SimPackets.h"
#include "audio/TileAudio.h"

#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

using linktest::spinFor;
using linktest::spinUntil;
using sim::SimPackets;

namespace {

class LiveDvr2 : public livetest::LivePageAgainst<sim::SimDvr2Recorder> {
 protected:
  void ConfigureDevice() override { sim.config().audioTag = 1; }
  // A 32-bit word of a request's data as the recorder received it.
  static uint32_t Mask(const QByteArray& packet, int at) { return sim::SimBytes::get32(SimPackets::data(packet), at); }
};

TEST_F(LiveDvr2, ChannelFourAudioIsHeardOnItsOwnTileOnly) {
  REQUIRE_SOUND_SERVER();
  DeviceItem* item = Online();
  live->BtnAction(4);  // four tiles
  Play(item, 3);
  Select(1);
  Play(item, 0);
  ASSERT_TRUE(Shows(Tile(0, 0)));
  ASSERT_TRUE(Shows(Tile(0, 1)));
  Select(0);
  live->BtnAction(102);
  ASSERT_TRUE(Tile(0, 0)->GetAudioState());
  ASSERT_TRUE(spinUntil([&] { return !Sent(0x202).isEmpty() && Mask(Sent(0x202).last(), 20) == 0x8; }))
      << "the audio of channel 4 is asked for";
  // The other tile listens too (as if switched on behind the page's back):
  // audio of another channel must still not reach it.
  Tile(0, 1)->StartAudio();
  ASSERT_TRUE(Tile(0, 1)->GetAudioState());
  ASSERT_TRUE(spinUntil([&] { return Tile(0, 0)->audioUnit().IsAudioPlaying(); }, 5000))
      << "the tile of channel 4 plays its audio";
  spinFor(300);
  EXPECT_FALSE(Tile(0, 1)->audioUnit().HasAudioOutput()) << "channel 1's tile got audio of channel 4";
  EXPECT_EQ(Tile(0, 1)->audioUnit().QueuedFrames(), 0);
  Tile(0, 1)->StopAudio();
  live->BtnAction(102);
  ASSERT_TRUE(spinUntil([&] { return Mask(Sent(0x202).last(), 20) == 0; })) << "the audio goes off";
}

TEST_F(LiveDvr2, AChannelAddedToTheStreamGetsItsFormatAndDecodes) {
  DeviceItem* item = Online();
  live->BtnAction(4);  // four tiles
  Play(item, 0);
  ASSERT_TRUE(Shows(Tile(0, 0)));
  ASSERT_EQ(Sent(0x201).size(), 1);
  Select(1);
  Play(item, 2);
  ASSERT_TRUE(spinUntil([&] { return !Sent(0x202).isEmpty(); }));
  EXPECT_EQ(Mask(Sent(0x202).first(), 12), 0b101u) << "channel 3 is added to the running stream";
  EXPECT_TRUE(Shows(Tile(0, 1))) << "the added channel decodes";
  EXPECT_TRUE(Tile(0, 0)->imageView()->hasPicture());
}

TEST_F(LiveDvr2, AKeyFrameRequestIsAnsweredWithAKeyFrame) {
  DeviceItem* item = Online();
  live->BtnAction(4);  // four tiles
  Play(item, 1);
  ASSERT_TRUE(Shows(Tile(0, 0)));
  // The same channel in a second tile: it is asked for again, with a key
  // frame so that the new tile starts at once.
  Select(1);
  Play(item, 1);
  ASSERT_TRUE(spinUntil([&] { return !Sent(0x204).isEmpty(); }));
  EXPECT_EQ(Mask(Sent(0x204).first(), 12), 0b10u);
  const auto answered = [&] {
    return std::find_if(sim.sentFrames().begin(), sim.sentFrames().end(),
                        [](const auto& f) { return f.channel == 1 && f.keyRequests == 1; });
  };
  ASSERT_TRUE(spinUntil([&] { return answered() != sim.sentFrames().end(); }));
  EXPECT_TRUE(answered()->key) << "the first frame after the request is a key frame";
  EXPECT_TRUE(Shows(Tile(0, 1)));
}

// A DVR2 recorder never answers the PTZ query the pad opens on: the PTZ key
// says so at once instead of waiting for ever.
TEST_F(LiveDvr2, ThePtzKeyTellsThatTheRecorderHasNoPtz) {
  DeviceItem* item = Online();
  Play(item, 0);
  ASSERT_TRUE(Shows(Tile(0, 0)));
  QTest::mouseClick(live->toolbarKey(105), Qt::LeftButton);
  ASSERT_EQ(alerts->shown().size(), 1) << "the PTZ key said nothing";
  EXPECT_EQ(alerts->shown().first().message, QString("This device does not support PTZ."));
  EXPECT_EQ(live->popover(), nullptr);
}

TEST_F(LiveDvr2, TheLastTileClosedStopsItsChannelOnTheRecorder) {
  DeviceItem* item = Online();
  Play(item, 2);
  ASSERT_TRUE(Shows(Tile(0, 0)));
  ASSERT_EQ(sim.liveMask(), 0b100u);
  live->visibleGrid()->DeleteChannel(0);  // the tile's delete key
  ASSERT_TRUE(spinUntil([&] { return !Sent(0x203).isEmpty(); }));
  EXPECT_EQ(Mask(Sent(0x203).first(), 12), 0b100u) << "the stop names the channel it ends";
  ASSERT_TRUE(spinUntil([&] { return sim.liveMask() == 0; }));
  const auto sent = sim.sentFrames().size();
  spinFor(200);
  EXPECT_EQ(sim.sentFrames().size(), sent) << "the recorder still streams the channel";
}

}  // namespace
