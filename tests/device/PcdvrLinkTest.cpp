// The PC-DVR session end to end over loopback against the simulated PC-DVR:
// identification and login on the command link, state masks, PTZ, and one
// real data link per live channel with its key frames, audio and media.
#include "FamilyTestSupport.h"
#include "SimKwzb.h"
#include "SimPcDvr.h"
#include "device/ConnectAtom.h"
#include "device/LinkTimings.h"
#include "device/ServerPCDVR.h"
#include "platform/LocalSettings.h"

#include <gtest/gtest.h>

using familytest::hex;
using linktest::spinFor;
using linktest::spinUntil;
using sim::SimBytes;
using sim::SimKwzb;
using sim::SimPcDvr;
using sim::SimPcDvrDataPort;

namespace {

// A packet opens with a 16-byte little-endian header: four marker bytes, the code, the payload
// length and a fourth word. Here the code is 0 and the length 4, which covers the trailing
// 01000000. The command link's form, checked in the login test, puts ff before that number and so
// has length 5.
QByteArray identify() { return hex("4b575a42 00000000 04000000 00000000 01000000"); }
QByteArray startLive(uint8_t channel) {
  return hex("4b575a42 27000000 03000000 00000000") + QByteArray(1, static_cast<char>(channel)) + hex("0103");
}
QByteArray stopLive(uint8_t channel) {
  return hex("4b575a42 28000000 03000000 00000000") + QByteArray(1, static_cast<char>(channel)) + hex("0103");
}
// Unlike start and stop, the channel sits in the header's fourth word and not in the payload: for
// channel 2 that word reads 02000000 and the one payload byte is 01.
QByteArray keyFrame(uint8_t channel) {
  return hex("4b575a42 d3130000 01000000") + QByteArray(1, static_cast<char>(channel)) + hex("000000 01");
}

class PcdvrLink : public familytest::LinkFixture<SimPcDvr, device::ServerPCDVR> {
 protected:
  // The base teardown runs first, then the event loop turns until the simulator counts no open
  // data link, and only then are deferred deletes flushed, so that a link still closing does not
  // reach into the next test.
  void TearDown() override {
    LinkFixture::TearDown();
    // Links closed with a flush finish once the device has closed its side.
    spinUntil([&] { return data().openCount() == 0; });
    spinFor(20);
    linktest::flushDeferredDeletes();
  }
  SimPcDvrDataPort& data() { return sim.data(); }
  // A link counts as started after two commands, the identification and the start of live video.
  // The null check comes first because the connection may not have arrived yet.
  bool started(int channel) {
    return spinUntil([&] { return data().link(channel) && data().link(channel)->commands.size() >= 2; });
  }
};

}  // namespace

TEST_F(PcdvrLink, IdentificationAndLoginBytesWhateverTheFirstChunk) {
  for (auto first : {SimPcDvr::FirstChunk::Packet, SimPcDvr::FirstChunk::Junk, SimPcDvr::FirstChunk::WithLoginReply}) {
    sim.config().firstChunk = first;
    events.codes.clear();
    login();
    ASSERT_EQ(sim.packets().size(), 2);
    EXPECT_EQ(sim.packets().at(0), hex("4b575a42 00000000 05000000 00000000 ff 01000000"));
    // Payload length 0x6d is 109: the ff byte, two 50-byte zero-padded fields and 8 closing bytes.
    // With the 16-byte header that makes the 125 checked below.
    const QByteArray expected = hex("4b575a42 30000000 6d000000 00000000 ff") +
                                QByteArray("admin").leftJustified(50, '\0') +
                                QByteArray("secret").leftJustified(50, '\0') + hex("03000000 00000000");
    EXPECT_EQ(sim.packets().at(1), expected);
    EXPECT_EQ(expected.size(), 125);
    // Dropping the link inside the loop gives the next round a fresh connection, whose own two
    // packets are counted.
    atom.DisConnectServer();
    linktest::flushDeferredDeletes();
  }
}

TEST_F(PcdvrLink, LoginRecordFacts) {
  login();
  EXPECT_EQ(atom.GetServerType(), 4);
  EXPECT_EQ(atom.GetDeviceName(), "PCDVR");
  EXPECT_EQ(atom.GetDeviceID(), "0");
  EXPECT_EQ(atom.GetDeviceSoftwareVersion(), "40213");
  EXPECT_EQ(atom.GetDeviceBuildDate(), "20130405");
  EXPECT_EQ(atom.GetDeviceMAC(), "00-1a-2b-3c-4d-5e");
  EXPECT_EQ(atom.GetVideoChannelCount(), 4);
  EXPECT_EQ(atom.GetAudioChannelCount(), 2);
  EXPECT_EQ(atom.GetPresetNumber(), 128);
  EXPECT_EQ(atom.GetCruiseNumber(), 8);
  EXPECT_TRUE(atom.GetAudioEnable());
  EXPECT_TRUE(atom.GetTalkEnable());
  EXPECT_TRUE(atom.GetPTZEnable());
}

TEST_F(PcdvrLink, RefusedLoginGivesCodeThree) {
  sim.config().password = "other";
  ASSERT_TRUE(atom.ConnectServer("127.0.0.1", sim.httpPort(), "admin", "secret"));
  ASSERT_TRUE(spinUntil([&] { return events.codes.contains(3); }));
  // The codes are compared only after the link is gone, so a close that also counted as a lost
  // connection would show as a second code.
  ASSERT_TRUE(spinUntil([&] { return !sim.hasClient(); }));
  EXPECT_EQ(events.codes, QList<int>{3});
}

TEST_F(PcdvrLink, StateMasksRaiseAlarms) {
  login();
  // maskReply takes zero-based channels, so {0, 2} becomes 0x5. The replies behind packet 9999
  // must still be read, which means stepping over its three bytes by length.
  sim.send(SimPcDvr::maskReply(5064, {0, 2}) + SimKwzb::packet(9999, QByteArray(3, '\0')) +
           SimPcDvr::maskReply(5065, {1}) + SimPcDvr::maskReply(5069, {3}) + SimPcDvr::maskReply(5070, {0, 1}) +
           SimPcDvr::maskReply(5079, {1}) + SimPcDvr::maskReply(5080, {63}) + SimKwzb::packet(51, hex("00")));
  // State 2 is filled by the last mask sent, so once it is set the earlier replies have been
  // handled as well.
  ASSERT_TRUE(spinUntil([&] { return atom.GetChannelState(2) != 0; }));
  EXPECT_EQ(atom.GetChannelState(0), 0x5u);
  EXPECT_EQ(atom.GetChannelState(3), 0x2u);
  EXPECT_EQ(atom.GetChannelState(5), 0x8u);
  EXPECT_EQ(atom.GetChannelState(6), 0x3u);
  EXPECT_EQ(atom.GetChannelState(1), 0x2u);
  EXPECT_EQ(atom.GetChannelState(2), uint64_t{1} << 63);
  // Alarm texts count channels from one, so bits 0 and 2 give 1 and 3. Bit 63 is stored above yet
  // has no text here; the login record gives four channels.
  EXPECT_EQ(events.alarms, (QStringList{familytest::alarm("Application_Alarm_VideoLoss_Format", 1),
                                        familytest::alarm("Application_Alarm_VideoLoss_Format", 3),
                                        familytest::alarm("Application_Alarm_Motion_Format", 2)}));
}

TEST_F(PcdvrLink, PtzCodes) {
  login();
  const struct {
    int command, index;
    uint16_t code;
  } cases[] = {{16, 3, 128}, {0, 0, 0}, {3, 0, 3}, {7, 0, 3}, {11, 0, 8}, {12, 0, 7}, {14, 0, 10}, {22, 2, 512}, {23, 2, 0}, {27, 0, 23}, {28, 0, 24}, {20, 0, 16}};
  for (const auto& c : cases) session()->RequestPTZ(2, c.command, c.index);
  ASSERT_TRUE(spinUntil([&] { return sim.packetsWith(5071).size() >= static_cast<int>(std::size(cases)); }));
  const QList<QByteArray> sent = sim.packetsWith(5071);
  // Payload by offset: the channel at 0, a 16-bit value at 1, the code at 3 and the index at 5.
  // 8000 is 128 with the low byte first, and the loop below reads the code at offset 3.
  EXPECT_EQ(sent.first(), hex("4b575a42 cf130000 07000000 02000000 02 0200 8000 0300"));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(SimBytes::get16(SimKwzb::payload(sent[static_cast<int>(i)]), 3), cases[i].code) << cases[i].command;
  }
}

TEST_F(PcdvrLink, OneDataLinkPerChannelWithKeyFramesAndStops) {
  login();
  session()->RequestLive(0x5);
  ASSERT_TRUE(started(0) && started(2));
  EXPECT_EQ(data().connectionCount(), 2);
  EXPECT_EQ(data().link(0)->received, identify() + startLive(0));
  EXPECT_EQ(data().link(2)->received, identify() + startLive(2));
  // Mask 0x7 adds channel 1 to the running 0 and 2. Those two keep their connections and are asked
  // for a key frame, so the total rises only from two to three.
  session()->RequestLive(0x7);
  ASSERT_TRUE(started(1));
  ASSERT_TRUE(spinUntil([&] { return data().link(0)->keyFrameRequests == 1 && data().link(2)->keyFrameRequests == 1; }));
  EXPECT_EQ(data().connectionCount(), 3);
  EXPECT_EQ(data().link(2)->received, identify() + startLive(2) + keyFrame(2));
  EXPECT_EQ(session()->dataLinkChannels(), (std::vector<int>{0, 2, 1}));
  // The argument is the mask to keep, not the one to drop: 0x2 leaves channel 1 and ends 0 and 2,
  // each with a stop command before its close.
  session()->CancelLive(0x2);
  ASSERT_TRUE(spinUntil([&] { return data().link(0)->closed && data().link(2)->closed; }));
  for (int channel : {0, 2}) {
    EXPECT_TRUE(data().link(channel)->stoppedBeforeClose) << channel;
    EXPECT_TRUE(data().link(channel)->received.endsWith(stopLive(static_cast<uint8_t>(channel)))) << channel;
  }
  EXPECT_FALSE(data().link(1)->closed);
  EXPECT_EQ(data().openCount(), 1);
  EXPECT_EQ(session()->dataLinkChannels(), std::vector<int>{1});
  // The remaining link goes on streaming.
  const QByteArray frame = familytest::patterned(600, 7);
  data().send(1, SimPcDvrDataPort::video(true, frame, 12345));
  ASSERT_TRUE(spinUntil([&] { return !events.videoFrames.empty(); }));
  // 608 is reported for 600 bytes sent because eight more follow the frame, so the comparison
  // below takes only the first 600.
  EXPECT_EQ(events.media, QStringList{"video 1 len 608 ts 12345 key true index 0"});
  EXPECT_EQ(events.videoFrames.front().left(600), frame);
  session()->RequestLive(0);
  ASSERT_TRUE(spinUntil([&] { return data().link(1)->closed; }));
  EXPECT_TRUE(data().link(1)->stoppedBeforeClose);
  EXPECT_TRUE(session()->dataLinkChannels().empty());
  // Links closed at the client's own request add no code; the login's 2 is still alone.
  EXPECT_EQ(events.codes, QList<int>{2});
}

TEST_F(PcdvrLink, MediaOfADataLink) {
  login();
  // Live masks count channels from bit 0, while RequestAudio takes a number from one, with 0 for
  // off: mask 0x2 and audio 2 both mean channel 1.
  session()->RequestLive(0x2);
  ASSERT_TRUE(started(1));
  // Audio switched on before any format: the kept format is all zeros.
  session()->RequestAudio(2);
  ASSERT_TRUE(spinUntil([&] { return data().link(1)->audioOn == 1; }));
  EXPECT_TRUE(data().link(1)->received.endsWith(hex("4b575a42 e2130000 04000000 01000000 01000000")));
  QByteArray au = familytest::patterned(992, 3);
  const QByteArray pcm = familytest::patterned(320, 4);
  // The timestamp 0x0102030405060708 differs in each byte, so a cut to 32 bits or a swapped order
  // would show. Packets 1 and 77 end the batch and must leave no entry in the list.
  data().send(1, SimPcDvrDataPort::videoFormat(704, 576) + SimPcDvrDataPort::video(true, au, 0x0102030405060708) +
                     SimPcDvrDataPort::video(false, au, 99) + SimPcDvrDataPort::audioFormat() +
                     SimPcDvrDataPort::audio(pcm) + SimKwzb::packet(1) + SimKwzb::packet(77, hex("00")));
  ASSERT_TRUE(spinUntil([&] { return events.pcm.size() >= 320; }));
  spinFor(30);
  EXPECT_EQ(events.media, (QStringList{"audio format 1 tag 0 avg 0 bits 0", "video format 1 704x576",
                                       "video 1 len 1000 ts 72623859790382856 key true index 0",
                                       "video 1 len 1000 ts 99 key false index 0", "audio format 1 tag 1 avg 16000 bits 16",
                                       "audio 1 len 320 ts 0"}));
  EXPECT_EQ(events.pcm, pcm);
  EXPECT_EQ(events.videoFrames.front().left(992), au);
  // Switched off and on again: the kept format is announced again.
  events.media.clear();
  session()->RequestAudio(0);
  session()->RequestAudio(2);
  ASSERT_TRUE(spinUntil([&] { return !events.media.isEmpty(); }));
  EXPECT_EQ(events.media, QStringList{"audio format 1 tag 1 avg 16000 bits 16"});
  ASSERT_TRUE(spinUntil([&] { return data().link(1)->commands.count(5090) == 3; }));
  EXPECT_NE(data().link(1)->received.indexOf(hex("4b575a42 e2130000 04000000 01000000 00000000")), -1);
  // A channel without a link: nothing.
  session()->RequestAudio(4);
  spinFor(30);
  EXPECT_EQ(data().link(1)->commands.count(5090), 3);
}

TEST_F(PcdvrLink, DataLinkClosingMidFrameIsReportedOnce) {
  login();
  session()->RequestLive(0x3);
  ASSERT_TRUE(started(0) && started(1));
  const QByteArray whole = SimPcDvrDataPort::video(true, familytest::patterned(4000, 1), 5);
  // 1500 bytes stop inside a frame of 4000, so the part received is not handed on and the loss
  // gives code 5. The second link breaks off the same way below and must not add another 5.
  data().sendAndClose(0, whole.left(1500));
  ASSERT_TRUE(spinUntil([&] { return events.codes.contains(5); }));
  data().sendAndClose(1, whole.left(100));
  ASSERT_TRUE(spinUntil([&] { return data().link(1)->closed; }));
  spinFor(50);
  EXPECT_EQ(events.codes, (QList<int>{2, 5}));
  EXPECT_TRUE(events.videoFrames.empty());
}
