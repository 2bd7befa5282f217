// The IP-camera session end to end over loopback against the simulated
// camera: greeting and masked login, key-frame gating, A-law audio, talk,
// PTZ, the cruise count, alarms and lost framing.
#include "FamilyTestSupport.h"
#include "SimAudio.h"
#include "SimIpCamera.h"
#include "SimPackets.h"
#include "SimPieces.h"
#include "device/ConnectAtom.h"
#include "device/LinkTimings.h"
#include "device/ServerIPcamera.h"
#include "device/TalkChannel.h"
#include "platform/LocalSettings.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QTcpSocket>

#include <cstdlib>

using familytest::hex;
using familytest::words;
using linktest::spinFor;
using linktest::spinUntil;
using sim::SimBytes;
using sim::SimIpCamera;
using sim::SimPackets;

namespace {

// GoogleTest builds a fresh fixture for each test, so no camera, connection or recorded event
// carries over from one test to the next. A test that needs another camera changes sim.config()
// before it connects.
class IpCameraLink : public familytest::LinkFixture<SimIpCamera, device::ServerIPcamera> {};

}  // namespace

// The client must not speak first. With the greeting held back, the loop runs on for 40 ms so that
// a login sent too early would reach the camera and show in received(); only then is the greeting
// sent by hand.
TEST_F(IpCameraLink, PlainLoginGoesOutOnlyAfterTheGreeting) {
  sim.config().sendGreeting = false;
  connectAtom();
  ASSERT_TRUE(spinUntil([&] { return sim.hasClient(); }));
  spinFor(40);
  EXPECT_TRUE(sim.received().isEmpty());
  sim.send(sim.greeting());
  ASSERT_TRUE(spinUntil([&] { return events.codes.contains(2); }));
  // Both lengths follow from the fields. The payload is a zero word, a 32-byte name, a 76-byte
  // password and a closing word of 3: 4 + 32 + 76 + 4 = 116 = 0x74. The second header word counts
  // what comes after the first eight bytes, 140 - 8 = 132 = 0x84. Numbers are little-endian, and
  // short texts are filled up with zeros.
  const QByteArray expected = hex("31313131 84000000 01010000 00000000 00000000 74000000 00000000") +
                              QByteArray("admin").leftJustified(32, '\0') +
                              QByteArray("secret").leftJustified(76, '\0') + hex("03000000");
  EXPECT_EQ(sim.packets().first(), expected);
}

// The mask is an XOR with the bytes of encryptParam in little-endian order, here 44 33 22 11,
// repeated along the text and begun anew for the password.
TEST_F(IpCameraLink, MaskedLoginCombinesEveryByteWithItsKeyByte) {
  sim.config().username = "ab";
  sim.config().encryptType = 1;
  sim.config().encryptParam = 0x11223344;
  login("ab");
  // In the name, 61^44 = 25 and 62^33 = 51; the zero that ends the text is masked too, 00^22 = 22,
  // and the filling after it stays zero. In the password the fifth byte meets the first key byte
  // again: 65^44 = 21. The lengths, the leading zero word and the closing 3 are not masked.
  QByteArray data = hex("00000000") + hex("25 51 22").leftJustified(32, '\0') +
                    hex("37 56 41 63 21 47 22").leftJustified(76, '\0') + hex("03000000");
  EXPECT_EQ(sim.packets().first(), hex("31313131 84000000 01010000 00000000 00000000 74000000") + data);
  EXPECT_EQ(sim.lastUser(), "ab");
  EXPECT_EQ(sim.lastPassword(), "secret");
}

TEST_F(IpCameraLink, LoginFactsAndProductTypes) {
  login();
  EXPECT_EQ(atom.GetServerType(), 7);
  EXPECT_EQ(atom.GetDeviceName(), "Sim camera");
  EXPECT_EQ(atom.GetDeviceSoftwareVersion(), "1A2B");
  EXPECT_EQ(atom.GetDeviceBuildDate(), "20120601");
  EXPECT_EQ(atom.GetDeviceMAC(), "00-11-22-33-aa-bb");
  EXPECT_EQ(atom.GetDeviceID(), "0");
  EXPECT_EQ(atom.GetVideoChannelCount(), 1);
  EXPECT_EQ(atom.GetAudioChannelCount(), 1);
  EXPECT_TRUE(atom.GetAudioEnable());
  EXPECT_TRUE(atom.GetTalkEnable());
  EXPECT_FALSE(session()->GetCopyEnable());
  // With greeting4 at 2 the product type decides on PTZ, and of these products only 1604 has it.
  // With greeting4 at 1 even product 1103, refused PTZ in the first row, gets both PTZ and copy.
  const struct {
    uint32_t at4, product;
    bool ptz, copy;
  } cases[] = {{2, 1103, false, false}, {2, 1105, false, false}, {2, 1603, false, false},
               {2, 1605, false, false}, {2, 1604, true, false},  {1, 1103, true, true}};
  for (const auto& c : cases) {
    // Each row needs a new login, as the values come from the greeting. Pending deletions run and
    // the old codes are cleared first, so that a code left by the previous login cannot pass for
    // the new one.
    atom.DisConnectServer();
    linktest::flushDeferredDeletes();
    events.codes.clear();
    sim.config().greeting4 = c.at4;
    sim.config().productType = c.product;
    login();
    EXPECT_EQ(atom.GetPTZEnable(), c.ptz) << c.product;
    EXPECT_EQ(session()->GetCopyEnable(), c.copy) << c.product;
  }
}

TEST_F(IpCameraLink, RefusedLoginGivesCodeThree) {
  sim.config().password = "other";
  connectAtom();
  ASSERT_TRUE(spinUntil([&] { return events.codes.contains(3); }));
  ASSERT_TRUE(spinUntil([&] { return !sim.hasClient(); }));
  // The exact list shows that closing the refused link adds no second code, such as the 5 of a
  // lost link.
  EXPECT_EQ(events.codes, QList<int>{3});
}

TEST_F(IpCameraLink, VideoStartsAtAKeyFrameWithItsFormat) {
  login();
  session()->RequestLive(0x1);
  ASSERT_TRUE(requestCount(1));
  EXPECT_EQ(requests().at(0), hex("31313131 14000000 01020000 00000000 00000000 04000000 00020000"));
  const QByteArray p1 = familytest::patterned(700, 1), key = familytest::patterned(5000, 2);
  const QByteArray p2 = familytest::patterned(900, 3), other = familytest::patterned(300, 4);
  // Four frames go out in one write. The first is dropped because no key frame came before it, and
  // the third, sent with an extra argument of 1, must not appear although it is a key frame. That
  // leaves the frames with index 2 and 4.
  sim.send(SimIpCamera::video(p1, false, 1, 640, 360, 100) + SimIpCamera::video(key, true, 2, 640, 360, 200) +
           SimIpCamera::video(other, true, 3, 320, 180, 250, 1) + SimIpCamera::video(p2, false, 4, 640, 360, 300));
  ASSERT_TRUE(spinUntil([&] { return events.videoFrames.size() >= 2; }));
  // The wait above ends at two frames; the extra time lets a wrongly delivered one turn up before
  // the exact comparison.
  spinFor(30);
  EXPECT_EQ(events.media, (QStringList{"video format 0 640x360", "video 0 len 5000 ts 200 key true index 2",
                                       "video 0 len 900 ts 300 key false index 4"}));
  EXPECT_EQ(events.videoFrames.at(0), key);
  EXPECT_EQ(events.videoFrames.at(1), p2);
  // Cancelled and asked again: the next key frame brings a new format.
  session()->CancelLive(0);
  // Cancelling resets the gate: the frame with index 5 would have passed before, but is now
  // dropped until index 6 brings a key frame. The three requests are the first start, the cancel
  // and the new start.
  session()->RequestLive(0x1);
  ASSERT_TRUE(requestCount(3));
  EXPECT_EQ(requests().at(1), SimPackets::packet(0x202, hex("00020000")));
  events.media.clear();
  // The key frame travels in pieces made with a size of 1500, so it has to be put together again
  // before it is delivered whole.
  sim.send(SimIpCamera::video(p2, false, 5, 640, 360, 400) +
           sim::SimPieces::split(SimIpCamera::video(key, true, 6, 1280, 720, 500), 1500));
  ASSERT_TRUE(spinUntil([&] { return events.media.size() >= 2; }));
  spinFor(30);
  EXPECT_EQ(events.media, (QStringList{"video format 0 1280x720", "video 0 len 5000 ts 500 key true index 6"}));
  EXPECT_EQ(events.videoFrames.back(), key);
}

TEST_F(IpCameraLink, CameraAudioIsALawDecodedAfterOneFormat) {
  login();
  session()->RequestAudio(1);
  // Each A-law byte decodes to one 16-bit sample, so a block of 640 samples comes out as 1280
  // bytes, and 8000 samples a second give the 16000 bytes a second of the format line.
  const auto tone = sim::SimAudio::tone(640, 500, 8000);
  sim.send(SimIpCamera::audio(sim::SimAudio::aLawFrames(tone), 777) +
           SimIpCamera::audio(sim::SimAudio::aLawFrames(tone), 778));
  ASSERT_TRUE(spinUntil([&] { return events.pcm.size() >= 2 * 1280; }));
  EXPECT_EQ(events.media, (QStringList{"audio format 0 tag 0 avg 16000 bits 16", "audio 0 len 1280 ts 777",
                                       "audio 0 len 1280 ts 778"}));
  const auto* samples = reinterpret_cast<const int16_t*>(events.pcm.constData());
  // A-law is lossy and its steps widen with loudness, so the tolerance grows with the sample: a
  // value of 320 may be off by 16 + 20 = 36. The loop covers the first of the two blocks.
  for (size_t i = 0; i < tone.size(); ++i) {
    ASSERT_LE(std::abs(samples[i] - tone[i]), 16 + std::abs(tone[i]) / 16) << i;
  }
  session()->RequestAudio(0);
  ASSERT_TRUE(requestCount(2));
  EXPECT_EQ(requests().at(0), SimPackets::packet(0x201, hex("01000000")));
  EXPECT_EQ(requests().at(1), SimPackets::packet(0x202, hex("01000000")));
}

TEST_F(IpCameraLink, TalkRequestAudioAndTheTalkAudioBytes) {
  // The camera's own talk stream is switched off, so the only talk audio is the block this test
  // sends and the event list can be compared exactly.
  sim.config().streamTalk = false;
  login();
  session()->RequestTalk(true, device::TalkChannel);
  ASSERT_TRUE(spinUntil([&] { return !events.media.isEmpty(); }));
  EXPECT_EQ(events.media.first(), "audio format 0 tag 0 avg 16000 bits 16");
  sim.send(SimIpCamera::audio(sim::SimAudio::aLawFrames(std::vector<int16_t>(320, 0)), 9, true));
  ASSERT_TRUE(spinUntil([&] { return !events.pcm.isEmpty(); }));
  EXPECT_EQ(events.media.mid(1), (QStringList{"audio format 1234567 tag 0 avg 16000 bits 16", "audio 1234567 len 640 ts 9"}));
  // The 320 samples are 640 bytes and make one packet. The 1280-byte block that follows must send
  // nothing, which is why three requests are expected in all: start, one block of audio, stop.
  const std::vector<int16_t> silence(320, 0);
  session()->OnGetAudioRecordData(reinterpret_cast<const uint8_t*>(silence.data()), 640);
  const std::vector<int16_t> tooLong(640, 0);
  session()->OnGetAudioRecordData(reinterpret_cast<const uint8_t*>(tooLong.data()), 1280);
  session()->RequestTalk(false, device::TalkChannel);
  ASSERT_TRUE(requestCount(3));
  spinFor(30);
  ASSERT_EQ(requests().size(), 3);
  EXPECT_EQ(requests().at(0), hex("31313131 10000000 01070000 00000000 00000000 00000000"));
  // The lengths nest: 320 A-law bytes with their 4-byte frame head are 324 = 0x144; the 32-byte
  // talk head and two more words make 364 = 0x16c; 16 further header bytes make 380 = 0x17c. The
  // frame head gives its size in 16-bit units, 320 / 2 = 160 = 0xa0. Silence is 0xD5 in A-law, not
  // zero.
  const QByteArray talk = hex("31313131 7c010000 02070000 00000000 00000000 6c010000"
                              "01000001 00000000 00000000 00000000 0000000000000000 0000000000000000 44010000 00000000"
                              "0001a000") +
                          QByteArray(320, '\xD5');
  EXPECT_EQ(requests().at(1), talk);
  EXPECT_EQ(talk.size(), 388);
  EXPECT_EQ(requests().at(2), SimPackets::packet(0x703));
  EXPECT_EQ(sim.talkPacketsReceived(), 1);
  EXPECT_EQ(sim.talkALaw(), QByteArray(320, '\xD5'));
  EXPECT_TRUE(sim.layoutFaults().isEmpty()) << sim.layoutFaults().join("; ").toStdString();
}

TEST_F(IpCameraLink, AcceptedTalkStreamsTheCameraTalkAudioUntilStopped) {
  login();
  session()->RequestTalk(true, device::TalkChannel);
  ASSERT_TRUE(spinUntil([&] { return events.audioChannels.count(device::TalkChannel) >= 4; }));
  EXPECT_EQ(events.media.mid(0, 2), (QStringList{"audio format 0 tag 0 avg 16000 bits 16",
                                                 "audio format 1234567 tag 0 avg 16000 bits 16"}));
  EXPECT_EQ(events.media.filter("audio format").size(), 2) << "the talk format comes once";
  // The talk tone of the camera, block after block without a gap.
  const auto tone = sim::SimAudio::tone(4 * 320, sim.config().talkToneHz, 8000);
  const auto* samples = reinterpret_cast<const int16_t*>(events.pcm.constData());
  ASSERT_GE(events.pcm.size(), 4 * 640);
  // Comparing 4 * 320 samples with one unbroken tone also finds a lost, repeated or swapped block,
  // which a check of each block alone could miss.
  for (size_t i = 0; i < tone.size(); ++i) {
    ASSERT_LE(std::abs(samples[i] - tone[i]), 16 + std::abs(tone[i]) / 16) << i;
  }
  EXPECT_EQ(events.media.filter(QRegularExpression("^audio 1234567 len 640 ts ")).size(),
            events.audioChannels.size());
  session()->RequestTalk(false, device::TalkChannel);
  ASSERT_TRUE(spinUntil([&] { return !sim.talkStreaming(); }));
  // The count is read only once the camera has stopped streaming, so it is final. Blocks already
  // on their way still have to arrive, and the later wait shows that neither side adds one.
  const int sent = sim.talkPacketsSent();
  // What was in flight arrives; then nothing more.
  ASSERT_TRUE(spinUntil([&] { return events.audioChannels.size() == sent; }));
  spinFor(150);
  EXPECT_EQ(events.audioChannels.size(), sent);
  EXPECT_EQ(sim.talkPacketsSent(), sent);
}

TEST_F(IpCameraLink, PtzCommandsAndTheCruiseCount) {
  login();
  // Commands 16 and 23 go out as 0x603 with types 2 and 5 and their last argument; commands 1 and
  // 15 go out as 0x602 with type 0 and the command number itself, so the 3 given with command 15
  // is not sent.
  session()->RequestPTZ(0, 16, 3);
  session()->RequestPTZ(0, 1, 0);
  session()->RequestPTZ(0, 15, 3);
  session()->RequestPTZ(0, 23, 2);
  // These two calls together add a single 0x407 packet, and its answer arrives as the one "ptz 2
  // 2" event.
  session()->QuertyConfigureItem(nullptr, true);
  session()->QueryPtzConfigure(2);
  ASSERT_TRUE(requestCount(5));
  ASSERT_TRUE(spinUntil([&] { return !events.events.isEmpty(); }));
  EXPECT_EQ(requests(), (QList<QByteArray>{SimPackets::packet(0x603, words({4, 2, 3})),
                                           SimPackets::packet(0x602, words({4, 0, 1})),
                                           SimPackets::packet(0x602, words({4, 0, 15})),
                                           SimPackets::packet(0x603, words({4, 5, 2})),
                                           SimPackets::packet(0x407, hex("5208 000000000000"))}));
  EXPECT_EQ(events.events, QStringList{"ptz 2 2"});
  using Ptz = SimIpCamera::PtzRecord;
  EXPECT_EQ(sim.ptzCommands(), (QList<Ptz>{{0x603, 4, 2, 3}, {0x602, 4, 0, 1}, {0x602, 4, 0, 15}, {0x603, 4, 5, 2}}));
  EXPECT_TRUE(sim.layoutFaults().isEmpty()) << sim.layoutFaults().join("; ").toStdString();
}

// The camera's own checks catch a PTZ or talk packet that breaks its layout.
TEST_F(IpCameraLink, CameraReportsPtzAndTalkPacketsOffTheirLayout) {
  // A bare socket takes the client's place, since the malformed packets have to be written by
  // hand.
  QTcpSocket raw;
  raw.connectToHost(QHostAddress::LocalHost, sim.port());
  ASSERT_TRUE(spinUntil([&] { return sim.hasClient(); }));
  // The talk head is 1 + 2 + 1 + 28 = 32 bytes, as in the talk packet the client sends.
  QByteArray talkHead;
  SimBytes::u8(talkHead, 1);
  SimBytes::zeros(talkHead, 2);
  SimBytes::u8(talkHead, 1);
  SimBytes::zeros(talkHead, 28);
  const auto talk = [&](uint32_t audioLength, const QByteArray& frame) {
    QByteArray head = talkHead;
    SimBytes::u32(head, audioLength);
    SimBytes::zeros(head, 4);
    return SimPackets::packet(0x702, head + frame);
  };
  // The size field holds 2 for four bytes of audio, counted in 16-bit units. With the 4-byte frame
  // head the audio length is 8, so 9 and a size of 3 are both wrong.
  const QByteArray frame = hex("0001 0200") + QByteArray(4, '\xD5');
  const struct {
    QByteArray packet;
    bool fault;
  } cases[] = {
      {SimPackets::packet(0x602, words({3, 0, 9})), false},
      {SimPackets::packet(0x603, words({3, 4, 1})), false},
      {SimPackets::packet(0x602, words({3, 2, 1})), true},         // a preset as a plain command
      {SimPackets::packet(0x603, words({3, 0, 1})), true},         // a plain command as a preset
      {SimPackets::packet(0x603, words({3, 7, 1})), true},         // no such type
      {SimPackets::packet(0x602, words({3, 0})), true},            // short
      {talk(8, frame), false},
      {talk(9, frame), true},                                      // audio length off
      {talk(8, hex("0001 0300") + QByteArray(4, '\xD5')), true},  // frame size off
  };
  // Running totals are compared after every packet, so each one has to raise exactly the expected
  // count, and a packet judged wrongly is named by its bytes.
  int faults = 0, good = 0;
  for (const auto& c : cases) {
    raw.write(c.packet);
    (c.fault ? faults : good)++;
    ASSERT_TRUE(spinUntil([&] {
      return sim.layoutFaults().size() == faults && sim.ptzCommands().size() + sim.talkPacketsReceived() == good;
    })) << c.packet.toHex().toStdString();
  }
  EXPECT_EQ(sim.talkALaw(), QByteArray(4, '\xD5'));
}

TEST_F(IpCameraLink, MotionAndSensorMessagesRaiseAlarms) {
  login();
  sim.send(SimIpCamera::state(0x1000B01, 0, 1) + SimIpCamera::state(0x1000B02, 0, 1));
  ASSERT_TRUE(spinUntil([&] { return events.alarms.size() >= 2; }));
  EXPECT_EQ(events.alarms, (QStringList{familytest::alarm("Application_Alarm_Motion_Format", 1),
                                        familytest::alarm("Application_Alarm_Sensor_Format", 1)}));
  // Clearing the motion state must leave the sensor's alone: channel state 1 falls to 0 while
  // state 2 stays at 1.
  sim.send(SimIpCamera::state(0x1000B01, 0, 0));
  ASSERT_TRUE(spinUntil([&] { return atom.GetChannelState(1) == 0; }));
  EXPECT_EQ(atom.GetChannelState(2), 1u);
}

TEST_F(IpCameraLink, LostFramingClosesTheLinkWithCodeFive) {
  login();
  // The four bytes XXXX stand where a packet starts with 31313131, so the stream can no longer be
  // cut into packets. The client has to close the link itself, and the earlier 2 stays in the list
  // before the 5.
  sim.send(QByteArray("XXXX") + QByteArray(40, '\0'));
  ASSERT_TRUE(spinUntil([&] { return events.codes.contains(5); }));
  ASSERT_TRUE(spinUntil([&] { return !sim.hasClient(); }));
  EXPECT_EQ(events.codes, (QList<int>{2, 5}));
}
