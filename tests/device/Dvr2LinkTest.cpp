// The DVR2 session end to end over loopback against the simulated recorder:
// discovery, greeting, login, live and audio masks, PTZ, talk, media and
// audio (G.726 and PCM), alarms from state messages.
#include "FamilyTestSupport.h"
#include "SimDvr2Recorder.h"
#include "SimPackets.h"
#include "SimPieces.h"
#include "device/ConnectAtom.h"
#include "device/LinkTimings.h"
#include "device/ServerDVR2.h"
#include "device/TalkChannel.h"
#include "platform/LocalSettings.h"

#include <gtest/gtest.h>

using familytest::hex;
using familytest::words;
using linktest::spinFor;
using linktest::spinUntil;
using sim::SimBytes;
using sim::SimDvr2Recorder;
using sim::SimPackets;
using sim::SimPieces;

namespace {

// Builds the expected live request. Its data is 28 bytes: 12 zeros, then the video mask and the
// audio mask as 64-bit words, where bit 0 is the first channel.
QByteArray liveBytes(uint32_t command, uint64_t video, uint64_t audio) {
  QByteArray d(12, '\0');
  SimBytes::u64(d, video);
  SimBytes::u64(d, audio);
  return SimPackets::packet(command, d);
}

// Pairs the simulated recorder with the session under test. The sim, atom, events and session()
// used in the tests below are inherited from the fixture.
class Dvr2Link : public familytest::LinkFixture<SimDvr2Recorder, device::ServerDVR2> {};

}  // namespace

TEST_F(Dvr2Link, LoginBytesAndTheDeviceFacts) {
  login();
  EXPECT_EQ(atom.GetServerType(), 5);
  // The length word 0x84 is 132, the whole 140 bytes less the flag and the length word itself. The
  // data length 0x74 is 116: a zero word, 32 bytes of user name, 76 of password and the closing
  // word 3.
  const QByteArray expected = hex("31313131 84000000 01010000 00000000 00000000 74000000 00000000") +
                              QByteArray("admin").leftJustified(32, '\0') +
                              QByteArray("secret").leftJustified(76, '\0') + hex("03000000");
  // Fatal, because first() needs a list that is not empty.
  ASSERT_FALSE(sim.packets().isEmpty());
  EXPECT_EQ(sim.packets().first(), expected);
  EXPECT_EQ(expected.size(), 140);
  EXPECT_EQ(atom.GetVideoChannelCount(), 4);
  EXPECT_EQ(atom.GetAudioChannelCount(), 4);
  EXPECT_TRUE(atom.GetAudioEnable());
  EXPECT_TRUE(atom.GetTalkEnable());
  EXPECT_TRUE(atom.GetPTZEnable());
  EXPECT_EQ(atom.GetDeviceName(), "Sim DVR2");
  EXPECT_EQ(atom.GetDeviceSoftwareVersion(), "3020A");
  EXPECT_EQ(atom.GetDeviceBuildDate(), "20110309");
  EXPECT_EQ(atom.GetDeviceID(), "77");
  EXPECT_EQ(atom.GetDeviceMAC(), "00-1a-2b-0a-ff-01");
  EXPECT_EQ(atom.GetDeviceHardVersion(), "Unknown");
  EXPECT_EQ(atom.GetUserAuthority(), 0xFFFFu);
  EXPECT_EQ(atom.GetLiveAuthority(), ~uint64_t{0});
  EXPECT_EQ(session()->GetDeviceType(), 0u);
}

TEST_F(Dvr2Link, GreetingWordsTwoAndSevenMeanNoPtz) {
  struct Case {
    uint32_t at4, at8;
    bool ptz;
  };
  // PTZ is lost only for the exact pair 2 and 7. The other rows show that neither value alone, nor
  // the 2 in the wrong place, is enough.
  for (const Case& c : {Case{2, 7, false}, Case{2, 3, true}, Case{7, 2, true}, Case{1, 7, true}}) {
    sim.config().greeting4 = c.at4;
    sim.config().greeting8 = c.at8;
    // Drops the codes of the previous round, so that they cannot be taken for the result of this
    // login.
    events.codes.clear();
    login();
    EXPECT_EQ(atom.GetPTZEnable(), c.ptz) << c.at4 << " " << c.at8;
    atom.DisConnectServer();
    // The old session is deleted through the event loop; flushing here gets rid of it before the
    // next round connects.
    linktest::flushDeferredDeletes();
  }
}

TEST_F(Dvr2Link, RefusedLoginGivesCodeThreeAndTheClientCloses) {
  ASSERT_TRUE(atom.ConnectServer("127.0.0.1", sim.httpPort(), "admin", "wrong"));
  ASSERT_TRUE(spinUntil([&] { return events.codes.contains(3); }));
  ASSERT_TRUE(spinUntil([&] { return !sim.hasClient(); }));
  // Leaves time for a second code or a reconnection to turn up, either of which would fail the two
  // checks below.
  spinFor(50);
  EXPECT_EQ(events.codes, QList<int>{3});
  EXPECT_EQ(sim.connectionCount(), 1);
}

TEST_F(Dvr2Link, HeartbeatsGoOutAndTheirAnswersAreIgnored) {
  // At 20 ms the three heartbeats awaited below take only a moment. The interval is set before the
  // login, so it is in place when the session starts.
  device::LinkTimings::setHeartbeatMs(20);
  login();
  ASSERT_TRUE(spinUntil([&] { return sim.heartbeats() >= 3; }));
  // The recorder answers each with a whole head of data length 0; a packet
  // shorter than a full head is read as an answer too. Neither reports
  // anything, and what follows is read.
  sim.send(hex("31313131 04000000 01000000") + SimDvr2Recorder::state(0x900002, 1, 1));
  // The short packet has length 4, so it ends after its command word, 12 bytes in all. The alarm
  // comes from the state packet right behind it and shows that reading resumed at the correct
  // byte.
  ASSERT_TRUE(spinUntil([&] { return !events.alarms.isEmpty(); }));
  EXPECT_EQ(events.codes, QList<int>{2});
  EXPECT_TRUE(events.media.isEmpty());
  EXPECT_EQ(events.alarms.size(), 1);
}

TEST_F(Dvr2Link, LiveAndAudioMasks) {
  login();
  device::ServerBase* s = session();
  s->RequestLive(0x1);
  s->RequestLive(0x4);
  s->RequestLive(0x4);
  s->RequestAudio(3);
  // The argument names the channels that stay: 0x5 & 0xFFFFFFFE leaves 0x4, which the following
  // 0x202 carries. CancelLive(0) further down therefore stops everything.
  s->CancelLive(~uint32_t{0x1});
  s->RequestLive(0);  // audio on: the audio goes off first
  ASSERT_TRUE(requestCount(8));
  // Gives a follow-up that is still pending time to go out here, where it would show as an extra
  // entry in the list.
  spinFor(3 * device::ServerDVR2::kStopFollowUpMs);
  s->RequestLive(0);  // nothing streams: nothing is sent
  s->RequestLive(0x2);
  s->RequestLive(0);
  s->RequestLive(0x8);
  s->CancelLive(0);
  ASSERT_TRUE(requestCount(12));
  spinFor(30);
  // The first channel after silence starts with 0x201, and later changes send the whole mask with
  // 0x202. Asking again for a channel that is already on gives 0x204 with its bit and then the
  // full mask 0x5. RequestAudio counts from 1, so channel 3 is mask 0x4. Stopping with audio on
  // gives one 0x202 with both masks zero; without audio it gives 0x203 with the mask that was
  // streaming.
  const QList<QByteArray> expected{
      liveBytes(0x201, 0x1, 0),          liveBytes(0x202, 0x5, 0),
      liveBytes(0x204, 0x4, 0),          liveBytes(0x202, 0x5, 0),
      liveBytes(0x202, 0x5, 0x4),        liveBytes(0x204, 0xFFFFFFFE, 0),
      liveBytes(0x202, 0x4, 0x4),        liveBytes(0x202, 0, 0),
      liveBytes(0x201, 0x2, 0),          liveBytes(0x203, 0x2, 0),
      liveBytes(0x201, 0x8, 0),          liveBytes(0x203, 0x8, 0),
  };
  EXPECT_EQ(requests(), expected);
  // Spells the first request out in bytes, independently of the packet builder. Length 0x2c is 44:
  // the 28 data bytes (0x1c) plus the 16 head bytes that follow the length word.
  EXPECT_EQ(expected.first(), hex("31313131 2c000000 01020000 00000000 00000000 1c000000 000000000000000000000000"
                                  "0100000000000000 0000000000000000"));
}

TEST_F(Dvr2Link, PtzCarriesTypeAndValue) {
  login();
  // Commands 16, 22 and 23 become types 2, 4 and 5 with the index as value. The other commands
  // here go out as type 0 with the command itself as value, and their index is dropped: {3, 1, 9}
  // gives 0 and 1.
  const struct {
    int channel, command, index;
    uint32_t type, value;
  } cases[] = {{2, 16, 3, 2, 3}, {1, 15, 3, 0, 15}, {0, 22, 1, 4, 1}, {0, 23, 1, 5, 1}, {3, 1, 9, 0, 1}, {0, 0, 0, 0, 0}};
  QList<QByteArray> expected;
  for (const auto& c : cases) {
    session()->RequestPTZ(c.channel, c.command, c.index);
    expected << SimPackets::packet(0x702, words({static_cast<uint32_t>(c.channel), 4, c.type, c.value}));
  }
  ASSERT_TRUE(requestCount(static_cast<int>(std::size(cases))));
  EXPECT_EQ(requests(), expected);
}

TEST_F(Dvr2Link, TalkSendsPlainPcmOnlyWhileTheAudioIsPcm) {
  login();
  session()->RequestTalk(true, device::TalkChannel);
  const QByteArray pcm = familytest::patterned(640, 5);
  session()->OnGetAudioRecordData(reinterpret_cast<const uint8_t*>(pcm.constData()), 640);
  ASSERT_TRUE(requestCount(2));
  // The frame head is 60 bytes: three words, the last being the PCM length, then zeros. With the
  // 16 head bytes counted by the packet length, this makes the 76 added to 640 below.
  QByteArray frameHead = words({0, 7, 640});
  SimBytes::zeros(frameHead, 60 - 12);
  EXPECT_EQ(requests().at(0), SimPackets::packet(0xB01));
  EXPECT_EQ(requests().at(1), SimPackets::packet(0xB02, frameHead + pcm));
  EXPECT_EQ(SimBytes::get32(requests().at(1), 4), 640u + 76u);
  // Too long for one packet, and any audio after a G.726 format: not sent.
  const QByteArray tooLong(device::ServerDVR2::kMaxTalkBytes + 2, '\1');
  // The two bytes over the limit keep the length even, so the size is the sole reason for refusal.
  session()->OnGetAudioRecordData(reinterpret_cast<const uint8_t*>(tooLong.constData()), static_cast<int>(tooLong.size()));
  sim.send(SimDvr2Recorder::audioFormat(0, 0x45));
  // Recorded sound handed over before the session has read the format would still go out as PCM.
  ASSERT_TRUE(spinUntil([&] { return session()->audioFormat() == device::ServerDVR2::kAudioG726; }));
  session()->OnGetAudioRecordData(reinterpret_cast<const uint8_t*>(pcm.constData()), 640);
  session()->RequestTalk(false, device::TalkChannel);
  ASSERT_TRUE(requestCount(3));
  // The refused buffers would have been sent before the stop request; the wait also catches
  // anything sent after it.
  spinFor(30);
  EXPECT_EQ(requests().size(), 3);
  EXPECT_EQ(requests().at(2), SimPackets::packet(0xB03));
}

TEST_F(Dvr2Link, VideoWholeAndInPiecesIsDeliveredOnceEach) {
  login();
  const QByteArray key = familytest::patterned(3000, 1);
  const QByteArray split = familytest::patterned(2140, 2);
  const QByteArray single = familytest::patterned(500, 3);
  QByteArray stream = SimDvr2Recorder::videoFormat(2, 352, 288);
  stream += SimDvr2Recorder::media(1, key, 2, 1, 10, 400000);
  // The pieces add up to 2216 bytes: 2140 of payload, the 60-byte frame head and the 16 packet
  // head bytes after the length word. The next frame has 576 such bytes, fewer than 9999, so it
  // travels as a single piece.
  stream += SimPieces::split(SimDvr2Recorder::media(1, split, 2, 0, 11, 440000), QList<int>{1016, 1000, 200});
  stream += SimPieces::split(SimDvr2Recorder::media(1, single, 1, 0, 12, 480000), QList<int>{9999});
  sim.send(stream);
  ASSERT_TRUE(spinUntil([&] { return events.videoFrames.size() >= 3; }));
  // A frame delivered twice would show up during this wait.
  spinFor(30);
  EXPECT_EQ(events.media, (QStringList{"video format 2 352x288", "video 2 len 3000 ts 400000 key true index 10",
                                       "video 2 len 2140 ts 440000 key false index 11",
                                       "video 1 len 500 ts 480000 key false index 12"}));
  ASSERT_EQ(events.videoFrames.size(), 3u);
  EXPECT_EQ(events.videoFrames[0], key);
  EXPECT_EQ(events.videoFrames[1], split);
  EXPECT_EQ(events.videoFrames[2], single);
}

TEST_F(Dvr2Link, AudioAsPcmUntilAFormatThenG726) {
  login();
  const QByteArray pcm = sim.pcmTone(320);
  sim.send(SimDvr2Recorder::media(2, pcm, 1, 0, 0, 1000));
  ASSERT_TRUE(spinUntil([&] { return !events.pcm.isEmpty(); }));
  EXPECT_EQ(events.pcm, pcm);
  events.pcm.clear();
  const QByteArray codes = sim.g726Tone(640);
  // Media types 2 and 7 both carry audio here. The codes are cut in two, yet compared below with
  // one uninterrupted decoding, so the decoder has to keep its state from packet to packet.
  sim.send(SimDvr2Recorder::audioFormat(1, 0x45) + SimDvr2Recorder::media(2, codes.left(160), 1, 0, 0, 2000) +
           SimDvr2Recorder::media(7, codes.mid(160), 1, 0, 0, 3000));
  // One byte holds two 4-bit codes and each code becomes a 16-bit sample, so the PCM is four times
  // as long as the codes.
  ASSERT_TRUE(spinUntil([&] { return events.pcm.size() >= 4 * codes.size(); }));
  EXPECT_EQ(events.pcm, familytest::pcmBytes(SimDvr2Recorder::decodeG726(codes)));
  EXPECT_TRUE(events.media.contains("audio format 1 tag 69 avg 4000 bits 4"));
  EXPECT_EQ(events.audioChannels, (QList<int>{1, 1, 1}));
  // Another format tag: nothing more is reported.
  events.pcm.clear();
  sim.send(SimDvr2Recorder::audioFormat(1, 0x11, 8) + SimDvr2Recorder::media(2, codes, 1));
  // The format change is awaited first; an empty PCM buffer alone would also be seen before
  // anything had arrived.
  ASSERT_TRUE(spinUntil([&] { return session()->audioFormat() == device::ServerDVR2::kAudioOther; }));
  spinFor(30);
  EXPECT_TRUE(events.pcm.isEmpty());
}

TEST_F(Dvr2Link, AnotherG726FormatRestartsTheDecoder) {
  login();
  const QByteArray first = sim.g726Tone(800);
  sim.send(SimDvr2Recorder::audioFormat(0, 0x45) + SimDvr2Recorder::media(2, first, 0));
  ASSERT_TRUE(spinUntil([&] { return events.pcm.size() >= 4 * first.size(); }));
  events.pcm.clear();
  // The format is identical to the first one, so a repeated format has to restart the decoder as
  // well, not just a different one.
  sim.send(SimDvr2Recorder::audioFormat(0, 0x45) + SimDvr2Recorder::media(2, first, 0));
  ASSERT_TRUE(spinUntil([&] { return events.pcm.size() >= 4 * first.size(); }));
  // From a fresh state the same codes decode to the same samples again.
  EXPECT_EQ(events.pcm, familytest::pcmBytes(SimDvr2Recorder::decodeG726(first)));
  EXPECT_NE(session()->audioDecoder(), nullptr);
}

TEST_F(Dvr2Link, StateMessagesRaiseAlarmsAndRecordStates) {
  login();
  // Channels count from 0 on the wire and from 1 in the alarm text: channel 3 sets bit 3, which is
  // 0x8, and is reported as 4.
  sim.send(SimDvr2Recorder::state(0x900002, 3, 1));
  ASSERT_TRUE(spinUntil([&] { return !events.alarms.isEmpty(); }));
  EXPECT_EQ(atom.GetChannelState(1), 0x8u);
  EXPECT_EQ(events.alarms, QStringList{familytest::alarm("Application_Alarm_Motion_Format", 4)});
  sim.send(SimDvr2Recorder::state(0x900002, 3, 0) + SimDvr2Recorder::state(0x900001, 33, 1) +
           SimDvr2Recorder::state(0x900004, 2, 1) + SimDvr2Recorder::state(0x900003, 0, 7));
  // Selector 6 is set by the third packet, so the first two have been handled once it changes.
  ASSERT_TRUE(spinUntil([&] { return atom.GetChannelState(6) != 0; }));
  EXPECT_EQ(atom.GetChannelState(1), 0u);
  EXPECT_EQ(atom.GetChannelState(0), 0x2u);  // channel 33 wraps to bit 1
  EXPECT_EQ(atom.GetChannelState(2), 0u);
  // One 0x900004 message for channel 2 sets bit 2 under all four selectors.
  for (int selector : {5, 6, 7, 8}) EXPECT_EQ(atom.GetChannelState(selector), 0x4u) << selector;
  // Channel 33 wraps to 1 and is shown as 2. This alarm being the last one shows that the record
  // state raised none after it.
  EXPECT_EQ(events.alarms.last(), familytest::alarm("Application_Alarm_VideoLoss_Format", 2));
}

TEST(Dvr2TwoRecorders, G726StreamsDecodeIndependently) {
  ProcessStateGuard state{linktest::kLinkState};
  SimDvr2Recorder simA, simB;
  // With a different tone on each side, decoder state shared between the sessions would give wrong
  // samples.
  simB.config().toneHz = 1250;
  ASSERT_TRUE(simA.start() && simB.start());
  familytest::Events eventsA, eventsB;
  device::ConnectAtom atomA("a"), atomB("b");
  atomA.setM_pDelegate(&eventsA);
  atomB.setM_pDelegate(&eventsB);
  ASSERT_TRUE(atomA.ConnectServer("127.0.0.1", simA.httpPort(), "admin", "secret"));
  ASSERT_TRUE(atomB.ConnectServer("127.0.0.1", simB.httpPort(), "admin", "secret"));
  ASSERT_TRUE(spinUntil([&] { return eventsA.codes.contains(2) && eventsB.codes.contains(2); }));
  simA.send(SimDvr2Recorder::audioFormat(0, 0x45));
  simB.send(SimDvr2Recorder::audioFormat(0, 0x45));
  QByteArray sentA, sentB;
  // Twelve alternating rounds make each decoder resume after the other has run. The totals are
  // then compared with decoding each side's codes in one go.
  for (int i = 0; i < 12; ++i) {
    const QByteArray a = simA.g726Tone(320), b = simB.g726Tone(320);
    sentA += a;
    sentB += b;
    simA.send(SimDvr2Recorder::media(2, a, 0));
    // Wait for each packet, so that the two sessions' reads interleave.
    ASSERT_TRUE(spinUntil([&] { return eventsA.pcm.size() >= 4 * sentA.size(); }));
    simB.send(SimDvr2Recorder::media(2, b, 0));
    ASSERT_TRUE(spinUntil([&] { return eventsB.pcm.size() >= 4 * sentB.size(); }));
  }
  EXPECT_EQ(eventsA.pcm, familytest::pcmBytes(SimDvr2Recorder::decodeG726(sentA)));
  EXPECT_EQ(eventsB.pcm, familytest::pcmBytes(SimDvr2Recorder::decodeG726(sentB)));
  // Closes and deletes both sessions while the simulators and the event receivers still exist.
  atomA.DisConnectServer();
  atomB.DisConnectServer();
  linktest::flushDeferredDeletes();
}
