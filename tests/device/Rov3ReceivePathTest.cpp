// The ROV3 receive path fed straight with byte streams built by the
// simulator's own packet code.
#include "FamilyTestSupport.h"
#include "LinkTestSupport.h"
#include "SimAudio.h"
#include "SimBytes.h"
#include "SimPackets.h"
#include "SimRov3Recorder.h"
#include "TestEnvironment.h"
#include "ProcessStateGuard.h"
#include "device/AcknowledgedRequests.h"
#include "device/LinkTimings.h"
#include "device/ServerROV3.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>

using familytest::patterned;
using linktest::SessionRecorder;
using sim::SimBytes;
using sim::SimPackets;

namespace {

// Builds the 64-byte greeting that opens a stream: 8 zero bytes, the product type at offset 8,
// then 64 - 12 = 52 zeros. The session reads packets from byte 64 on, so a greeting of another
// length would shift all that follows.
QByteArray greetingFor(uint32_t productType) {
  QByteArray hello(8, '\0');
  SimBytes::u32(hello, productType);
  SimBytes::zeros(hello, 64 - 12);
  return hello;
}

// Puts a frame head before the payload and wraps the result as a media packet. The type decides
// how the session reads the payload: 1 is video, 2 audio, 3 a video format, 4 an audio format, and
// 7 and 8 are the talk forms of 2 and 4.
QByteArray framePacket(uint32_t type, const QByteArray& payload, uint32_t channel = 0, bool key = false,
                       uint32_t index = 0, uint64_t ts = 0) {
  return SimPackets::media(SimPackets::frame(type, payload, channel, key, index, ts));
}

// Lays out a wave format record as it travels: tag, one channel, 8000 samples and 8000 bytes a
// second, block size 1, 8 bits, no extra size. That is 18 bytes, and two zeros pad it to 20. The
// session reports the decoded format instead, with 16 bits and 16000 bytes a second.
QByteArray audioFormat(uint16_t tag, bool talk = false) {
  QByteArray f;
  SimBytes::u16(f, tag);
  SimBytes::u16(f, 1);
  SimBytes::u32(f, 8000);
  SimBytes::u32(f, 8000);
  SimBytes::u16(f, 1);
  SimBytes::u16(f, 8);
  SimBytes::u16(f, 0);
  SimBytes::zeros(f, 2);
  return framePacket(talk ? 8 : 4, f);
}

// Couples a session with the recorder that turns its callbacks into text lines and collected
// frames. The session keeps a pointer to the recorder inside this same object, so a Fed has to
// stay where it was built.
struct Fed {
  std::unique_ptr<device::ServerROV3> session = std::make_unique<device::ServerROV3>();
  SessionRecorder events;
  Fed() { session->setDelegate(&events); }
  // Hands over the bytes as one single read, as if the socket had delivered them together.
  void feed(const QByteArray& bytes) {
    session->SocketEngine_ReceiveData(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                      static_cast<int>(bytes.size()));
  }
  // Cuts the stream into reads of the sizes nextSize gives. The last read is clamped to what is
  // left: with 10 bytes and a size of 4 the reads are 4, 4 and 2. nextSize must return at least 1,
  // or the loop would not move on.
  void feedInReads(const QByteArray& bytes, const std::function<int()>& nextSize) {
    for (int at = 0; at < bytes.size();) {
      const int n = std::min(nextSize(), static_cast<int>(bytes.size()) - at);
      session->SocketEngine_ReceiveData(reinterpret_cast<const uint8_t*>(bytes.constData()) + at, n);
      at += n;
    }
  }
};

// The edit runs before the reply is built, so a test changes just the settings it cares about and
// takes the simulator's defaults for the rest.
QByteArray loginReply(const std::function<void(sim::SimRov3Recorder::Config&)>& edit = {}) {
  sim::SimRov3Recorder recorder;
  if (edit) edit(recorder.config());
  return SimPackets::packet(0x10001, recorder.loginReplyData());
}

}  // namespace

// The product type in the greeting is enough to settle these flags; no login is fed here.
TEST(Rov3ReceivePath, ProductTypeSetsTheDeviceKinds) {
  struct Case {
    uint32_t type;
    bool frameResource, hdChip, bare;
  };
  // 351 and 726 stand for bare audio, 10600 for the HD chip. Type 0 shows that the frame resource
  // flag can be set without bare audio, so the two must not be derived from each other.
  for (const Case& c : {Case{10101, false, false, false}, Case{10202, false, false, false},
                        Case{10600, false, true, false}, Case{351, true, false, true}, Case{726, true, false, true},
                        Case{0, true, false, false}}) {
    Fed fed;
    fed.feed(greetingFor(c.type));
    EXPECT_EQ(fed.session->GetDeviceType(), c.type);
    EXPECT_EQ(fed.session->GetNeedShowFrameResouce(), c.frameResource) << c.type;
    EXPECT_EQ(fed.session->GetIsHDChipDevice(), c.hdChip) << c.type;
    EXPECT_EQ(fed.session->GetBareAudioDevice(), c.bare) << c.type;
  }
}

TEST(Rov3ReceivePath, GreetingInTwoChunksIsReadBeforeThePacketsBehindIt) {
  Fed fed;
  // The login reply follows the greeting directly, so its first byte is byte 64 of the stream.
  const QByteArray stream = greetingFor(10600) + loginReply();
  fed.feed(stream.left(40));
  // The type field lies at bytes 8 to 11 and has already arrived, yet the type still reads 0: the
  // greeting is taken as a whole, once all 64 bytes are there.
  EXPECT_EQ(fed.session->GetDeviceType(), 0u);
  fed.feed(stream.mid(40, 24));
  EXPECT_EQ(fed.session->GetDeviceType(), 10600u);
  // A completed greeting changes the session's state but reports nothing to the delegate.
  EXPECT_TRUE(fed.events.events.isEmpty());
  fed.feed(stream.mid(64));
  EXPECT_EQ(fed.events.events, QStringList{"login ok"});
}

// Asks a session that has received no bytes at all. The rights start with all bits set and the
// names as "Unknown", so a caller that asks too early sees full rights, not none.
TEST(Rov3ReceivePath, BeforeLoginTheGettersGiveTheStartingValues) {
  device::ServerROV3 session;
  EXPECT_EQ(session.GetUserAuthority(), 65535u);
  EXPECT_EQ(session.GetLiveAuthority(), ~uint64_t{0});
  EXPECT_EQ(session.GetPtzAuthority(), ~uint64_t{0});
  EXPECT_EQ(session.GetPlaybackAuthority(), ~uint64_t{0});
  EXPECT_TRUE(session.GetAudioEnable());
  EXPECT_TRUE(session.GetTalkEnable());
  EXPECT_TRUE(session.GetPTZEnable());
  EXPECT_FALSE(session.GetColorSetEnable());
  EXPECT_EQ(session.GetDeviceName(), "Unknown");
  EXPECT_EQ(session.GetDeviceKernelVersion(), "Unknown");
  EXPECT_EQ(session.GetChannelState(4), 0u);
  EXPECT_EQ(session.GetChannelState(9), 0u);
}

TEST(Rov3ReceivePath, LoginReplyFillsRightsCountsAndIdentity) {
  Fed fed;
  fed.feed(greetingFor(0) + loginReply([](auto& c) {
             // Four inputs of the recorder's own and four added channels make the 8 that the
             // video, audio and sensor counts give below.
             c.addedChannels = 4;
             c.videoInputs = c.audioInputs = c.sensorInputs = 4;
             c.talk = 2;
           }));
  device::ServerROV3& s = *fed.session;
  EXPECT_EQ(s.GetUserAuthority(), 0x7FFu);
  EXPECT_EQ(s.GetPlaybackAuthority(), 0x0Fu);
  // Each right has its own mask in the reply. The values expected here all differ, so two fields
  // read in swapped order would show.
  EXPECT_EQ(s.GetPtzAuthority(), 0x03u);
  EXPECT_EQ(s.GetLiveAuthority(), 0xFFu);
  EXPECT_EQ(s.GetVideoChannelCount(), 8);
  EXPECT_EQ(s.GetAudioChannelCount(), 8);
  EXPECT_EQ(s.GetSensorOutCount(), 8);
  EXPECT_EQ(s.GetAlarmOutCount(), 2);
  EXPECT_TRUE(s.GetIsNVRDevice());
  EXPECT_FALSE(s.GetPTZEnable());
  EXPECT_TRUE(s.GetAudioEnable());
  EXPECT_FALSE(s.GetTalkEnable());
  EXPECT_TRUE(s.GetColorSetEnable());
  EXPECT_EQ(s.defaultColor(), 0x80402010u);
  EXPECT_EQ(s.GetDeviceID(), "4242");
  // The address bytes print as two lower-case hex digits, so 0x0a keeps its leading zero, while
  // the month and day of the build date below are printed without padding.
  EXPECT_EQ(s.GetDeviceMAC(), "00-1a-2b-0a-ff-01");
  EXPECT_EQ(s.GetDeviceBuildDate(), "2011-3-9");
  EXPECT_EQ(s.GetDeviceName(), "Simulated recorder");
  EXPECT_EQ(s.GetDeviceSoftwareVersion(), "V3.2.1");
  EXPECT_EQ(s.GetDeviceKernelVersion(), "kernel 2.6");
  EXPECT_EQ(s.GetDeviceHardVersion(), "HW-A");
  EXPECT_EQ(s.GetDeviceMCUVersion(), "MCU-7");
}

// The name fills its 36 bytes completely, so the reader has to stop at the end of the field.
// Running on to the next zero byte would draw the following field into the name.
TEST(Rov3ReceivePath, IdentityTextsStayInsideTheirFields) {
  Fed fed;
  fed.feed(greetingFor(0) + loginReply([](auto& c) {
             c.name = QByteArray(36, 'N');        // no terminating zero
             c.software = QByteArray("ok\xff\xfe", 4);  // invalid UTF-8
           }));
  EXPECT_EQ(fed.session->GetDeviceName(), QString(36, 'N'));
  // Each byte that is not valid UTF-8 becomes one replacement character, so the two bad bytes give
  // two, and the "ok" before them is kept.
  EXPECT_EQ(fed.session->GetDeviceSoftwareVersion(), QString("ok") + QChar(0xFFFD) + QChar(0xFFFD));
  EXPECT_EQ(fed.session->GetDeviceKernelVersion(), "kernel 2.6");
}

// A reply cut to 100 bytes still logs in. Fields behind the cut read as zeros, which gives an
// empty name, a zero address and the date 0-0-0, whereas a session without a login says "Unknown".
TEST(Rov3ReceivePath, ShortLoginReplyReadsAsZeroFilled) {
  Fed fed;
  fed.feed(greetingFor(0) + loginReply([](auto& c) { c.loginReplyLength = 100; }));
  EXPECT_EQ(fed.events.events, QStringList{"login ok"});
  EXPECT_EQ(fed.session->GetVideoChannelCount(), 4);
  EXPECT_EQ(fed.session->GetDeviceMAC(), "00-00-00-00-00-00");
  EXPECT_EQ(fed.session->GetDeviceName(), "");
  EXPECT_EQ(fed.session->GetDeviceBuildDate(), "0-0-0");
}

TEST(Rov3ReceivePath, LoginRefusalsByReason) {
  // The first word of the refusal carries the reason: 2 is told as a plain failure, 5 as a missing
  // right.
  for (auto [reason, expected] : {std::pair{2u, "login failed"}, std::pair{5u, "login no right"}}) {
    Fed fed;
    QByteArray d;
    SimBytes::u32(d, reason);
    fed.feed(greetingFor(0) + SimPackets::packet(0x10002, d));
    EXPECT_EQ(fed.events.events, QStringList{expected});
  }
}

TEST(Rov3ReceivePath, FrameInThreePiecesIsDeliveredOnceWithTheWholeLength) {
  const QByteArray payload = patterned(10000, 3);
  const QByteArray packet = framePacket(1, payload, 2, true, 17, 123456);
  // The packet is cut into pieces of up to 4000 bytes: 10,000 bytes of payload and the heads
  // before it need 4000, 4000 and a shorter rest.
  const QByteArray split = SimPackets::pieces(packet, 4000);
  // Offset 16 of a piece packet holds the total number of pieces, behind the tag, the length, the
  // PACK mark and one more word of 4 bytes each.
  ASSERT_EQ(SimBytes::get32(split, 16), 3u);
  Fed fed;
  fed.feed(greetingFor(0) + split);
  // Three pieces must give one report. A frame for each piece, or a repeat when the last one
  // arrives, would make the count wrong.
  ASSERT_EQ(fed.events.videoFrames.size(), 1u);
  EXPECT_EQ(fed.events.videoFrames[0], payload);
  // The recorder's line goes on with a checksum after the index, so the comparison covers just its
  // start.
  EXPECT_TRUE(fed.events.events[0].startsWith("video 2 len 10000 ts 123456 key true index 17")) << fed.events.events[0].toStdString();
}

namespace {
// A stream with every kind of packet: formats, whole and split frames,
// audio of both kinds, states, replies.
QByteArray mixedStream() {
  QByteArray s = greetingFor(0) + loginReply();
  QByteArray bmp;
  SimBytes::u32(bmp, 40);
  SimBytes::u32(bmp, 352);
  SimBytes::u32(bmp, 288);
  // The three words and these 28 zeros make the 40 bytes a video format record needs; the
  // malformed cases below send 39 and get no report.
  SimBytes::zeros(bmp, 28);
  s += framePacket(3, bmp, 2);
  s += audioFormat(6);
  // Payloads grow by 3000 bytes from 500 to 33,500, and frames 0, 5 and 10 are key frames. The
  // larger ones exceed the 9000-byte limit of the random reads, so they have to be put together
  // from several reads.
  for (int i = 0; i < 12; ++i) {
    const QByteArray video = framePacket(1, patterned(500 + i * 3000, i), 2, i % 5 == 0, i, 40000u * i);
    // Odd frames travel in pieces and even ones whole, so joined and plain packets alternate with
    // audio and heartbeats between them.
    s += (i % 2) ? SimPackets::pieces(video, 4096) : video;
    s += framePacket(2, sim::SimAudio::aLawFrames(sim::SimAudio::tone(640, 300, 5000, i * 640)), 2, false, 0, i);
    s += SimPackets::heartbeat();
  }
  // The audio format changes from A-law to ADPCM in mid-stream, so the audio behind this point
  // decodes correctly only if the session takes up the new format at the right place.
  s += audioFormat(0x11);
  s += framePacket(2, sim::SimAudio::adpcmFrames(sim::SimAudio::tone(1600, 300, 5000)), 1);
  // A state message is one word followed by a 64-bit mask, here with bits 0 and 2 set.
  QByteArray state;
  SimBytes::u32(state, 0);
  SimBytes::u64(state, 0x5);
  s += SimPackets::packet(0x9000002, state);
  // A search reply has a 16-byte head, whose first word 1 announces time records, and then records
  // of three words: 0, 100, 200 and 3, 300, 400.
  QByteArray search;
  SimBytes::u32(search, 1);
  SimBytes::zeros(search, 12);
  for (uint32_t v : {0u, 100u, 200u, 3u, 300u, 400u}) SimBytes::u32(search, v);
  s += SimPackets::packet(0x50001, search);
  return s;
}
}  // namespace

// How the network cuts the stream must not change what is reported. One read of the whole stream
// gives the reference, and the other two sessions are compared with it.
TEST(Rov3ReceivePath, SameEventsWhetherReadWholeByteByByteOrInRandomSizes) {
  const QByteArray stream = mixedStream();
  Fed whole;
  whole.feed(stream);
  // Without a floor on the number of events, three sessions that all reported nothing would
  // compare as equal and the test would pass.
  ASSERT_GT(whole.events.events.size(), 30);
  EXPECT_EQ(whole.events.videoFrames.size(), 12u);

  Fed bytewise;
  bytewise.feedInReads(stream, [] { return 1; });
  EXPECT_EQ(bytewise.events.events, whole.events.events);

  // The fixed seed makes the engine give the same numbers on each run, so a failure can be
  // repeated.
  std::mt19937 random(7);
  std::uniform_int_distribution<int> size(1, 9000);
  Fed randomly;
  randomly.feedInReads(stream, [&] { return size(random); });
  EXPECT_EQ(randomly.events.events, whole.events.events);
  EXPECT_EQ(randomly.events.pcm, whole.events.pcm);
}

TEST(Rov3ReceivePath, ALawFramesAndBareALawDecodeToTheSameLength) {
  const auto tone = sim::SimAudio::tone(640, 440, 8000);
  // Product 0 sends A-law in frames with heads, and 351 is one of the bare types and sends the
  // samples alone. Both must decode to the same PCM.
  for (uint32_t product : {0u, 351u}) {
    Fed fed;
    const QByteArray payload = product ? sim::SimAudio::bareALaw(tone) : sim::SimAudio::aLawFrames(tone);
    fed.feed(greetingFor(product) + audioFormat(6) + framePacket(2, payload, 1, false, 0, 99));
    // 640 samples of 16 bits are 1280 bytes. This has to be an ASSERT, because the loop below
    // reads 640 samples through a raw pointer and would run past a shorter buffer.
    ASSERT_EQ(fed.events.pcm.size(), 1280) << product;
    ASSERT_EQ(fed.events.audioFormats.size(), 1u);
    // The reported format keeps the tag 6 of the sender but describes the decoded sound: 16 bits,
    // and 8000 samples of 2 bytes make 16000 bytes a second.
    EXPECT_EQ(fed.events.audioFormats[0].wFormatTag, 6);
    EXPECT_EQ(fed.events.audioFormats[0].wBitsPerSample, 16);
    EXPECT_EQ(fed.events.audioFormats[0].nAvgBytesPerSec, 16000u);
    EXPECT_EQ(fed.events.audioFormats[0].nChannels, 1);
    const auto* pcm = reinterpret_cast<const int16_t*>(fed.events.pcm.constData());
    // A-law steps grow with the loudness of the sample, so the allowance does too: 8 for a sample
    // of 0, and 8 + 500 = 508 for one of 8000.
    for (int i = 0; i < 640; ++i) EXPECT_NEAR(pcm[i], tone[i], 8 + std::abs(tone[i]) / 16) << i;
  }
}

TEST(Rov3ReceivePath, BareALawLongerThanOneFrameIsWrappedInFramesOfAtMost255Words) {
  const auto tone = sim::SimAudio::tone(1500, 440, 8000);
  Fed fed;
  fed.feed(greetingFor(165) + audioFormat(6) + framePacket(2, sim::SimAudio::bareALaw(tone)));
  // All 1500 samples must come out at 2 bytes each. A sample lost or doubled where one frame ends
  // and the next begins would change the size.
  EXPECT_EQ(fed.events.pcm.size(), 3000);
  // The short payload of 100 samples shows that a last or single frame that is not full is neither
  // padded nor dropped.
  Fed small;
  small.feed(greetingFor(165) + audioFormat(6) + framePacket(2, sim::SimAudio::bareALaw(sim::SimAudio::tone(100, 440, 8000))));
  EXPECT_EQ(small.events.pcm.size(), 200);
}

TEST(Rov3ReceivePath, AdpcmAudioDecodesFiveFrames) {
  const auto tone = sim::SimAudio::tone(1600, 440, 8000);
  Fed fed;
  fed.feed(greetingFor(0) + audioFormat(0x11) + framePacket(2, sim::SimAudio::adpcmFrames(tone), 3));
  // 1600 samples in five frames of 320 give 3200 bytes. The ASSERT also guards the pointer reads
  // in the loop below.
  ASSERT_EQ(fed.events.pcm.size(), 3200);
  const auto* pcm = reinterpret_cast<const int16_t*>(fed.events.pcm.constData());
  double error = 0, signal = 0;
  // The first 100 samples are left out, since an ADPCM decoder adapts its step size as it goes and
  // needs a short run to settle.
  for (int i = 100; i < 1600; ++i) {
    error += std::pow(pcm[i] - tone[i], 2);
    signal += std::pow(tone[i], 2);
  }
  // Compares error energy with signal energy, so the limit of 5 percent does not depend on how
  // loud the tone is. ADPCM is lossy, and an exact comparison would fail.
  EXPECT_LT(error / signal, 0.05);
}

TEST(Rov3ReceivePath, TalkAudioIsReportedOnTheTalkChannel) {
  Fed fed;
  // The channel number given with the request is the one under which talk audio is reported; the
  // frame below carries channel 5, and that number does not appear in the events.
  fed.session->RequestTalk(true, 1234567);
  fed.feed(greetingFor(0) + audioFormat(6, true) +
           SimPackets::media(SimPackets::frame(7, sim::SimAudio::aLawFrames(sim::SimAudio::tone(320, 200, 100)), 5)));
  EXPECT_EQ(fed.events.events, (QStringList{"audio format 1234567 tag 6 avg 16000 bits 16", "audio 1234567 len 640 ts 0"}));
}

TEST(Rov3ReceivePath, RepliesReachTheDelegate) {
  QByteArray block;
  SimBytes::u32(block, 0);
  SimBytes::u32(block, 4);
  SimBytes::u32(block, 0);
  // Each item entry holds an id, a count of 2, a total length of 8 and a length of 4 for one
  // value. Four items of 8 bytes need the 32 zeros that follow the entries.
  for (uint32_t id : {0x100u, 0xF842u, 0xF850u, 0x200u}) {
    SimBytes::u16(block, id);
    SimBytes::u16(block, 2);
    SimBytes::u16(block, 8);
    SimBytes::u16(block, 4);
  }
  SimBytes::zeros(block, 32);
  QByteArray search;
  SimBytes::u32(search, 1);
  SimBytes::zeros(search, 12);
  for (uint32_t v : {0u, 100u, 200u, 3u, 300u, 400u}) SimBytes::u32(search, v);
  QByteArray events;
  // The first word 2 makes this an event search, where 1 means time records. Its six-word record
  // 9, 9, 4, 1, 10, 20 comes out as "event 1 10 20 4": the two nines are not reported and the 4
  // moves to the end.
  SimBytes::u32(events, 2);
  SimBytes::zeros(events, 12);
  for (uint32_t v : {9u, 9u, 4u, 1u, 10u, 20u}) SimBytes::u32(events, v);
  QByteArray color;
  SimBytes::u16(color, 3);
  SimBytes::u16(color, 0);
  SimBytes::u32(color, 0xA1B2C3D4);
  // Code 1002 is reported as the last error, while 1003 yields no event in the list below.
  QByteArray err1003, err1002;
  SimBytes::u32(err1003, 1003);
  SimBytes::u32(err1002, 1002);
  Fed fed;
  fed.feed(greetingFor(0) + loginReply());
  // Drops the "login ok" line so that the expected list starts with the first reply.
  fed.events.events.clear();
  // The acknowledgements answer the request to enter and a save, in order.
  fed.session->RequestEnterConfigure();
  // Read as little-endian words this is 12, 0, 3: the head of a configuration block whose item
  // count, the second word, is 0.
  const uint8_t saved[12] = {12, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0};
  fed.session->SaveConfigureItem(saved, sizeof saved);
  // The packets go in as one read, and the events must come out in the same order. The last
  // command, 0x12345, is unknown and must pass without a report.
  fed.feed(SimPackets::packet(0x40002, block) + SimPackets::packet(0x50001, search) +
           SimPackets::packet(0x50001, events) + SimPackets::packet(0x50001, QByteArray(16, '\0')) +
           SimPackets::packet(0x50002) + SimPackets::packet(0x30001, color) + SimPackets::packet(0x50003, err1003) +
           SimPackets::packet(0x50003, err1002) + SimPackets::packet(0x40001) + SimPackets::packet(0x40004) +
           SimPackets::packet(0x7000C) + SimPackets::packet(0x7000D) + SimPackets::packet(0xF0007) +
           SimPackets::packet(0xF0008) + SimPackets::packet(0xB0001) + SimPackets::packet(0xB0002) +
           SimPackets::packet(0x60003, QByteArray(20, 'u')) + SimPackets::packet(0x60007, QByteArray(30, 'n')) +
           SimPackets::packet(0x12345));
  // Only the last item of a block carries "end true", and only the last record of a search carries
  // "true". The all-zero search reply and the 0x50002 packet each give a "no data".
  EXPECT_EQ(fed.events.events,
            (QStringList{"item 100 len 8 n 2 end false", "ptz 2 2", "item f842 len 8 n 2 end false",
                         "item f850 len 8 n 2 end false", "item 200 len 8 n 2 end true", "time 0 100 200 false", "time 3 300 400 true",
                         "event 1 10 20 4 true", "no data", "no data", "colour 3 a1b2c3d4", "last error 1002",
                         "configure true", "save false", "preview true", "preview false", "email true",
                         "email false", "talk refused", "users 20", "network 30"}));
}

// Each acknowledgement answers the oldest request to enter or save that
// waits; one that waits past its time counts as unanswered and leaves the
// line, while the bytes of a configuration reply in progress keep it
// waiting; an acknowledgement with nothing waiting is dropped, never given
// to a request it does not answer. While the answer of a request past its
// wait may still come, the next acknowledgement may be that one: the save
// it is given to is told as not known (not as unanswered), until the reply
// to a query sent after the late one shows that nothing more is owed.
TEST(Rov3ReceivePath, AcknowledgementsGoToTheirOwnRequestsWithinABoundedWait) {
  // Yes and No are the two acknowledgement packets, 0x40001 and 0x40004. WaitAlmost stops one
  // millisecond short of the limit, which lets a case show that a wait was started afresh.
  enum class Step { Enter, Save, Yes, No, Wait, WaitAlmost, HalfReply, RestOfReply, QueryAnsweredNow, QueryAnsweredBefore };
  struct Case {
    const char* name;
    std::vector<Step> steps;
    QStringList events;
  };
  QByteArray block;
  // The block is 12 bytes of head, 8 of entry and 4 of data, so the whole reply is 24 + 24 = 48
  // bytes.
  SimBytes::u32(block, 12);
  SimBytes::u32(block, 1);
  SimBytes::u32(block, 3);
  for (uint32_t v : {0x100u, 1u, 4u, 4u}) SimBytes::u16(block, v);
  SimBytes::u32(block, 7);
  const QByteArray reply = SimPackets::packet(0x40002, block);
  using S = Step;
  // Take the late YES: the first save times out, so the YES after the second save may belong to
  // either and that save is "not known". The NO that follows finds nothing waiting and is dropped,
  // which also clears the debt, so the third save gets a plain "save true". Where no such extra
  // answer comes, the doubt passes on to the following save.
  const std::vector<Case> cases = {
      {"in order", {S::Enter, S::Save, S::Yes, S::No}, {"configure true", "save false"}},
      {"nothing asked", {S::Yes, S::Enter, S::No}, {"configure false"}},
      {"an entry never answered", {S::Enter, S::Wait, S::Yes}, {"configure unanswered"}},
      {"a save answered after its wait", {S::Save, S::Wait, S::No, S::Enter, S::Yes},
       {"save unanswered", "configure true"}},
      {"the next waits its own time", {S::Save, S::Enter, S::Wait, S::WaitAlmost, S::Yes},
       {"save unanswered", "configure true"}},
      {"a reply on the way", {S::Save, S::WaitAlmost, S::HalfReply, S::WaitAlmost, S::RestOfReply, S::WaitAlmost, S::Yes},
       {"item 100 len 4 n 1 end true", "save true"}},
      {"a late YES ahead of the next save's NO", {S::Save, S::Wait, S::Save, S::Yes, S::No, S::Save, S::Yes},
       {"save unanswered", "save not known", "save true"}},
      {"a late NO ahead of the next save's YES", {S::Save, S::Wait, S::Save, S::No, S::Yes, S::Save, S::No},
       {"save unanswered", "save not known", "save false"}},
      {"an answer never to come, then two saves", {S::Save, S::Wait, S::Save, S::Yes, S::Save, S::Yes},
       {"save unanswered", "save not known", "save not known"}},
      {"settled by a query sent after it", {S::Save, S::Wait, S::QueryAnsweredNow, S::Save, S::No},
       {"save unanswered", "save false"}},
      {"a query sent before the late save settles nothing",
       {S::Save, S::Wait, S::Save, S::QueryAnsweredBefore, S::Yes}, {"save unanswered", "save not known"}},
      {"an entry while an answer is owed: its YES is taken", {S::Save, S::Wait, S::Enter, S::Yes, S::Save, S::Yes},
       {"save unanswered", "configure true", "save not known"}},
      {"an entry while an answer is owed: a NO is not known", {S::Save, S::Wait, S::Enter, S::No},
       {"save unanswered", "configure not known"}},
  };
  for (const Case& c : cases) {
    // The guard is built before the session and so outlives it. A new one for each case keeps the
    // clock steps of one case out of the next.
    ProcessStateGuard state({.root = "rov3-acknowledgements"});
    // The waits add up to more than a watchdog period of a session fed
    // without a link; the receive watchdog is not what is shown here.
    device::LinkTimings::setWatchdogMs(1000 * device::AcknowledgedRequests::kWaitMilliseconds);
    Fed fed;
    fed.feed(greetingFor(0) + loginReply());
    fed.events.events.clear();
    const uint8_t saved[12] = {12, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0};
    for (Step step : c.steps) {
      switch (step) {
        case S::Enter: fed.session->RequestEnterConfigure(); break;
        case S::Save: fed.session->SaveConfigureItem(saved, sizeof saved); break;
        case S::Yes: fed.feed(SimPackets::packet(0x40001)); break;
        case S::No: fed.feed(SimPackets::packet(0x40004)); break;
        // Time is moved by hand on the guard's clock, so a timeout needs no real waiting.
        case S::Wait: state.clock().advance(device::AcknowledgedRequests::kWaitMilliseconds); break;
        case S::WaitAlmost: state.clock().advance(device::AcknowledgedRequests::kWaitMilliseconds - 1); break;
        // 30 of the 48 bytes are the packet head and 6 bytes of data, so the reply is still open.
        // Its arriving bytes renew the wait, and that is why a save can outlast three waits of
        // almost full length.
        case S::HalfReply: fed.feed(reply.left(30)); break;
        case S::RestOfReply: fed.feed(reply.mid(30)); break;
        // The frame tells of a reply to a query sent after every request,
        // or before the last two.
        case S::QueryAnsweredNow: fed.session->ConfigureQueryAnswered(0); break;
        // The argument is the number of requests sent after the query. In this case both saves
        // came later, so the answer proves nothing about the first one and the debt stays.
        case S::QueryAnsweredBefore: fed.session->ConfigureQueryAnswered(2); break;
      }
    }
    EXPECT_EQ(fed.events.events, c.events) << c.name;
  }
}

TEST(Rov3ReceivePath, StateMessagesSetTheMasks) {
  Fed fed;
  QByteArray record;
  SimBytes::u32(record, 0);
  // The four masks arrive in the order of states 6, 5, 8 and 7, not in the order of their numbers.
  // A different bit in each makes a mix-up visible in the checks below.
  for (uint64_t v : {1u, 2u, 4u, 8u}) SimBytes::u64(record, v);
  QByteArray loss;
  SimBytes::u32(loss, 0);
  // The highest and the lowest bit are set together, so a mask cut to 32 bits or shifted as a
  // signed value would be noticed.
  SimBytes::u64(loss, 0x8000000000000001ull);
  QByteArray motion;
  SimBytes::u32(motion, 0);
  SimBytes::u64(motion, 0x30);
  fed.feed(greetingFor(0) + loginReply([](sim::SimRov3Recorder::Config& c) { c.videoInputs = 6; }) +
           SimPackets::packet(0x9000001, loss) + SimPackets::packet(0x9000002, motion) +
           SimPackets::packet(0x9000004, record));
  // Each state message brings one report of its own, even when several arrive in the same read.
  EXPECT_EQ(fed.events.events, (QStringList{"login ok", "states", "states", "states"}));
  // The report carries the alarm masks and the channel count.
  EXPECT_EQ(fed.events.lights.videoLoss, 0x8000000000000001ull);
  EXPECT_EQ(fed.events.lights.motion, 0x30u);
  EXPECT_EQ(fed.events.lights.sensor, 0u);
  EXPECT_EQ(fed.events.lights.videoChannelCount, 6);
  EXPECT_EQ(fed.session->GetChannelState(0), 0x8000000000000001ull);
  EXPECT_EQ(fed.session->GetChannelState(6), 1u);
  EXPECT_EQ(fed.session->GetChannelState(5), 2u);
  EXPECT_EQ(fed.session->GetChannelState(8), 4u);
  EXPECT_EQ(fed.session->GetChannelState(7), 8u);
}

// ---- malformed input ----

namespace {
// Builds the 24-byte packet head alone. The first length counts the bytes behind its own field, so
// a correct packet with n data bytes has a length of 16 + n and a data length of n. Both are given
// separately, so that a case can make them disagree.
QByteArray headWith(uint32_t length, uint32_t command, uint32_t dataLength) {
  QByteArray p("1111");
  SimBytes::u32(p, length);
  SimBytes::u32(p, command);
  SimBytes::zeros(p, 8);
  SimBytes::u32(p, dataLength);
  return p;
}

// Builds one piece packet with a 36-byte head, 28 bytes of which count towards its length. The
// declared size is a parameter of its own, so it can claim more than the bytes that follow.
QByteArray pieceWith(uint32_t total, uint32_t number, uint32_t declared, const QByteArray& bytes) {
  QByteArray p("1111");
  SimBytes::u32(p, static_cast<uint32_t>(28 + bytes.size()));
  p += "PACK";
  SimBytes::u32(p, 0);
  SimBytes::u32(p, total);
  SimBytes::u32(p, 0);
  SimBytes::u32(p, number);
  SimBytes::u32(p, declared);
  SimBytes::u32(p, 0);
  return p + bytes;
}

// Writes the 12-byte head, then 8 bytes for each entry, then the data of all items together. The
// count and the data size are not derived from the list, so either can be made to lie.
QByteArray configBlock(uint32_t count, const QList<std::pair<uint16_t, uint16_t>>& items, int dataBytes) {
  QByteArray b;
  SimBytes::u32(b, 0);
  SimBytes::u32(b, count);
  SimBytes::u32(b, 0);
  for (auto [id, len] : items) {
    SimBytes::u16(b, id);
    SimBytes::u16(b, 1);
    SimBytes::u16(b, len);
    SimBytes::u16(b, len);
  }
  SimBytes::zeros(b, dataBytes);
  return b;
}

struct Malformed {
  const char* name;
  QByteArray bytes;
  QStringList events;     // what the bad input itself reports
  bool streamLost = false;  // the link is given up (network error)
};

QList<Malformed> malformedCases() {
  QList<Malformed> cases;
  // The packet length leaves room for 4 data bytes, but the data length claims 500. The parser has
  // to go by the outer length to find the next packet.
  QByteArray dataTooLong = headWith(16 + 4, 0x30001, 500) + QByteArray(4, '\0');
  QByteArray frameTooLong = SimPackets::media(SimPackets::frame(1, QByteArray(10, 'x')));
  // Offset 24 + 8 is the payload length inside the frame head, just behind the packet head; it now
  // claims 1000 bytes where 10 follow.
  SimBytes::put32(frameTooLong, 24 + 8, 1000);
  const QByteArray bigPiece(600000, 'p');
  const auto twoFrames = sim::SimAudio::aLawFrames(sim::SimAudio::tone(640, 300, 4000));
  const auto adpcm = sim::SimAudio::adpcmFrames(sim::SimAudio::tone(1600, 300, 4000));
  QByteArray search;
  SimBytes::u32(search, 1);
  SimBytes::zeros(search, 12);
  for (uint32_t v : {1u, 2u, 3u, 4u, 5u, 6u}) SimBytes::u32(search, v);
  // Five bytes are less than a 12-byte time record, so both full records are reported and the
  // remainder is ignored.
  search += QByteArray(5, '\x7f');

  // A length of 4 means a packet of 8 + 4 = 12 bytes, hence the cut to 12: the next packet starts
  // right where the parser expects it.
  cases.append({"length below the head", headWith(4, 0x30001, 0).left(12), {}});
  cases.append({"absurd length", headWith(0xFFFFFFF0u, 0x30001, 0), {"network error"}, true});
  // With the 8 bytes before the counted part this packet would take 2,024,001 bytes, one more than
  // the buffer of 2,024,000. It could never be completed, so the link is given up.
  cases.append({"length one past the buffer", headWith(2024000 - 7, 0x30001, 0), {"network error"}, true});
  cases.append({"data length beyond the packet", dataTooLong, {}});
  cases.append({"frame payload beyond the data", frameTooLong, {}});
  cases.append({"frame shorter than its head", SimPackets::media(QByteArray(30, 'h')), {}});
  cases.append({"piece beyond its packet", pieceWith(1, 1, 5000, QByteArray(10, 'p')), {}});
  // The command word is "PACK" read as a little-endian number. The packet has just 28 bytes in
  // all, too few for the 36 of a piece head.
  cases.append({"piece packet without a piece head", headWith(20, 0x4B434150, 0) + QByteArray(4, 'x'), {}});
  cases.append({"pieces beyond the rebuild buffer",
                pieceWith(3, 1, bigPiece.size(), bigPiece) + pieceWith(3, 2, bigPiece.size(), bigPiece) +
                    pieceWith(3, 3, 10, QByteArray(10, 'p')),
                {}});
  // The piece itself is correct, and the fault shows after joining: 12 zero bytes, a data length
  // of 65,535 and 4 bytes of data. The length has to be checked again on the rebuilt packet.
  cases.append({"rebuilt packet with a data length beyond it", pieceWith(1, 1, 20, QByteArray(12, '\0') + QByteArray("\xff\xff\0\0", 4) + QByteArray(4, 'x')), {}});
  cases.append({"login reply of 100 bytes", loginReply([](auto& c) { c.loginReplyLength = 100; }), {"login ok"}});
  // Without a reason word the refusal is told like reason 5, as a missing right.
  cases.append({"login refusal without a reason", SimPackets::packet(0x10002), {"login no right"}});
  cases.append({"configuration count beyond the block",
                SimPackets::packet(0x40002, configBlock(1000, {{0x10, 4}, {0x11, 4}}, 8)), {}});
  // The second item claims 400 bytes of the 8 there are. The first is still delivered and marked
  // as the end, so a receiver waiting for the last item is not left hanging.
  cases.append({"configuration item data beyond the block",
                SimPackets::packet(0x40002, configBlock(2, {{0x10, 4}, {0x11, 400}}, 8)),
                {"item 10 len 4 n 1 end true"}});
  cases.append({"configuration block shorter than its head", SimPackets::packet(0x40002, QByteArray(6, '\1')), {}});
  cases.append({"search reply with a remainder", SimPackets::packet(0x50001, search),
                {"time 1 2 3 false", "time 4 5 6 true"}});
  // One whole frame of 324 bytes and 100 bytes of the second are sent. The whole one gives 320
  // samples, or 640 bytes, and the rest is dropped.
  cases.append({"A-law frames running past the payload",
                audioFormat(6) + framePacket(2, twoFrames.left(324 + 100)),
                {"audio format 0 tag 6 avg 16000 bits 16", "audio 0 len 640 ts 0"}});
  cases.append({"ADPCM frames running past the payload",
                audioFormat(0x11) + framePacket(2, adpcm.left(168 + 50)),
                {"audio format 0 tag 17 avg 16000 bits 16", "audio 0 len 640 ts 0"}});
  cases.append({"4-byte state message", SimPackets::packet(0x9000002, QByteArray(4, '\xff')), {}});
  // A record-state message needs 4 + 4 * 8 = 36 bytes. With 20 there are two whole masks, but the
  // message is dropped entirely and no partial state is reported.
  cases.append({"short record-state message", SimPackets::packet(0x9000004, QByteArray(20, '\xff')), {}});
  cases.append({"video format shorter than its record", framePacket(3, QByteArray(39, 'b')), {}});
  cases.append({"audio format shorter than its record", framePacket(4, QByteArray(10, 'a')), {}});
  cases.append({"colour reply too short", SimPackets::packet(0x30001, QByteArray(5, 'c')), {}});
  cases.append({"stream error reply too short", SimPackets::packet(0x50003, QByteArray(2, 'e')), {}});
  cases.append({"unknown frame type", framePacket(9, QByteArray(8, 'z')), {}});
  return cases;
}
}  // namespace

TEST(Rov3ReceivePath, MalformedPacketsAreDroppedAndParsingGoesOn) {
  // A valid colour reply follows each bad input. Its report proves that the parser found the next
  // packet boundary.
  QByteArray probe;
  SimBytes::u16(probe, 1);
  SimBytes::u16(probe, 0);
  SimBytes::u32(probe, 0xCAFEF00D);
  const QByteArray good = SimPackets::packet(0x30001, probe);
  for (const Malformed& c : malformedCases()) {
    SCOPED_TRACE(c.name);
    // 0 stands for one read of the whole stream; 1 and 777 make a check run while the bad packet
    // is still incomplete.
    for (int readSize : {0, 1, 777}) {
      Fed fed;
      const QByteArray stream = greetingFor(0) + c.bytes + good;
      if (readSize == 0) {
        fed.feed(stream);
      } else {
        fed.feedInReads(stream, [readSize] { return readSize; });
      }
      QStringList expected = c.events;
      // After a lost stream the good packet must not be reported, even if it came in the same read
      // as the bad one.
      if (!c.streamLost) expected << "colour 1 cafef00d";
      EXPECT_EQ(fed.events.events, expected) << "read size " << readSize;
      EXPECT_EQ(fed.session->linkClosed(), c.streamLost);
    }
  }
}

TEST(Rov3ReceivePath, PiecesAreJoinedOnlyInOrder) {
  // The first 8 bytes, tag and length, are cut off because pieces carry a packet from its command
  // word on.
  const QByteArray body = framePacket(1, patterned(300, 3)).mid(8);
  const QByteArray a = body.left(100), b = body.mid(100, 100), c = body.mid(200);
  const auto piece = [](uint32_t total, uint32_t number, const QByteArray& bytes) {
    return pieceWith(total, number, static_cast<uint32_t>(bytes.size()), bytes);
  };
  const QByteArray next = framePacket(1, patterned(200, 4));
  for (const auto& tc : linktest::pieceOrderCases(piece, a, b, c)) {
    SCOPED_TRACE(tc.name);
    for (int readSize : {0, 1}) {
      Fed fed;
      // A second frame in pieces follows each case, so anything left over from a join that failed
      // would spoil it.
      const QByteArray stream = greetingFor(0) + tc.bytes + SimPackets::pieces(next, 90);
      readSize == 0 ? fed.feed(stream) : fed.feedInReads(stream, [] { return 1; });
      std::vector<QByteArray> expectedFrames;
      if (tc.delivered) expectedFrames.push_back(patterned(300, 3));
      expectedFrames.push_back(patterned(200, 4));
      EXPECT_EQ(fed.events.videoFrames, expectedFrames) << "read size " << readSize;
      EXPECT_FALSE(fed.session->linkClosed());
    }
  }
}

TEST(Rov3ReceivePath, BacklogAndReadBeyondTheBufferLoseTheStream) {
  // A packet as long as the whole buffer, whose unparsed part and the next
  // read do not fit: the link is given up, never resumed mid-stream.
  Fed fed;
  fed.feed(greetingFor(0));
  // Together with its first 8 bytes this packet is exactly 2,024,000 bytes long, so its length is
  // accepted, unlike the case that is one byte longer.
  QByteArray first = headWith(2024000 - 8, 0x30001, 2024000 - 24);
  first += QByteArray(2000000 - first.size(), '\0');
  fed.feed(first);
  EXPECT_FALSE(fed.session->linkClosed());
  // 2,000,000 bytes are waiting and 30,000 more make 2,030,000, past the buffer even if the
  // waiting bytes were moved to its front.
  fed.feed(QByteArray(30000, '\0'));
  EXPECT_TRUE(fed.session->linkClosed());
  EXPECT_EQ(fed.events.events, QStringList{"network error"});
  fed.feed(SimPackets::packet(0x40001));
  EXPECT_EQ(fed.events.events, QStringList{"network error"});
}

TEST(Rov3ReceivePath, CompactingKeepsTheUnparsedBytes) {
  // 1,800,000 unparsed bytes and a read of 200,000 that does not fit behind
  // them: moved to the front and kept; the packet completes.
  Fed fed;
  fed.feed(greetingFor(0) + QByteArray(24000, '\0'));  // 3,000 empty packets of 8 bytes
  // The greeting and the empty packets take 24,064 bytes. With this packet of 2,000,000 behind
  // them the sum is 2,024,064, just 64 more than the buffer holds, which forces the move.
  QByteArray big = headWith(2000000 - 8, 0x60007, 2000000 - 24);
  big += QByteArray(2000000 - big.size(), 'n');
  fed.feed(big.left(1800000));
  fed.feed(big.mid(1800000));
  // 1,999,976 is the packet without its 24-byte head, so no byte was lost or counted twice in the
  // move.
  EXPECT_EQ(fed.events.events, QStringList{"network 1999976"});
}

TEST(Rov3ReceivePath, ResetForgetsUnparsedBytesAndHalfJoinedPieces) {
  const QByteArray payload = patterned(10000, 3);
  const QByteArray split = SimPackets::pieces(framePacket(1, payload, 2, true), 4000);
  // Two pieces of 4000 bytes, each behind a 36-byte head, come before the third.
  const int thirdPiece = 2 * (24 + 12 + 4000);
  ASSERT_EQ(SimBytes::get32(split, thirdPiece + 24), 3u);  // the piece number
  const QByteArray next = framePacket(1, patterned(200, 4));
  Fed fed;
  // Leaves both kinds of remainder behind: two of three pieces joined, and 30 bytes of a packet
  // that is not complete.
  fed.feed(greetingFor(0) + split.left(thirdPiece) + next.left(30));
  fed.session->ResetReceiveState();
  // A new stream: its greeting first; the old frame's last piece joins nothing.
  fed.feed(greetingFor(0) + split.mid(thirdPiece) + next);
  // If the two joined pieces had survived the reset, the third would complete the old frame and
  // two frames would be reported.
  ASSERT_EQ(fed.events.videoFrames.size(), 1u);
  EXPECT_EQ(fed.events.videoFrames[0], patterned(200, 4));
  EXPECT_FALSE(fed.session->linkClosed());
}

// A recorder whose clock is set while it streams: the frames from the step
// on carry the stepped stamps, as the session reads them.
TEST(Rov3ReceivePath, AClockSetWhileStreamingStepsTheFrameStamps) {
  struct Case {
    const char* name;
    // A step names the frame it starts at and a change in microseconds, and steps add up. In the
    // last case frame 1 reads 40 + 1000 = 1040 ms and frame 3 reads 120 + 1000 - 500 = 620 ms.
    QList<sim::SimRov3Recorder::Config::ClockStep> steps;
    QList<int64_t> stampsMs;  // of frames 0 to 5
  };
  const Case cases[] = {
      {"a clock left alone starts at 0", {}, {0, 40, 80, 120, 160, 200}},
      {"forward an hour", {{3, 3600000000}}, {0, 40, 80, 3600120, 3600160, 3600200}},
      {"back 2 s", {{2, -2000000}}, {0, 40, -1920, -1880, -1840, -1800}},
      {"a repeated stamp", {{4, -40000}}, {0, 40, 80, 120, 120, 160}},
      {"one step on another", {{1, 1000000}, {3, -500000}}, {0, 1040, 1080, 620, 660, 700}},
  };
  QByteArray stream;
  // The first frame is an H.264 key picture (byte 0x65, unit type 5) and the other five are not
  // (0x41, type 1), which matches the key flags expected below.
  for (int i = 0; i < 6; ++i) stream += QByteArray::fromHex(i == 0 ? "0000000165888000" : "00000001419a0000");
  for (const Case& c : cases) {
    sim::SimRov3Recorder recorder;
    recorder.setClip(sim::SimClip::fromAnnexB(stream));
    // The expected lines index frames 0 to 5 directly, so the clip must have been split into
    // exactly six.
    ASSERT_EQ(recorder.clip().frames().size(), 6);
    recorder.config().clockSteps = c.steps;
    Fed fed;
    fed.feed(greetingFor(0));
    for (uint32_t i = 0; i < 6; ++i) fed.feed(recorder.videoPacket(0, static_cast<int>(i), i));
    QStringList expected;
    for (int i = 0; i < 6; ++i) {
      // The table is in milliseconds and the reported stamps are in microseconds, hence the factor
      // of 1000. The checksum ties each line to the bytes of its frame.
      expected << QString("video 0 len 8 ts %1 key %2 index %3 sum %4")
                      .arg(c.stampsMs[i] * 1000)
                      .arg(i == 0 ? "true" : "false")
                      .arg(i)
                      .arg(qChecksum(recorder.clip().frames()[i].bytes));
    }
    EXPECT_EQ(fed.events.events, expected) << c.name;
  }
}

// A receiver that reaches back into the session from inside a frame report
// never hangs it: bytes it hands in are read, and a reset it asks for is
// done, once the parse loop in progress has stopped.
TEST(Rov3ReceivePath, AReceiverReachingBackIntoTheSessionFromAFrameReportDoesNotHangIt) {
  // Records the frame first and then calls back into the session, so the order of the recorded
  // frames shows when the inner bytes were read.
  struct Reaching : SessionRecorder {
    device::ServerROV3* session = nullptr;
    QByteArray handIn;  // handed to the session from inside the next frame report
    bool reset = false;
    void OnVideoFrame(const device::VideoFrame& frame) override {
      SessionRecorder::OnVideoFrame(frame);
      // The bytes are taken out of the member before the session is called. The report of the
      // frame they contain finds it empty and does not hand them in again.
      const QByteArray bytes = std::exchange(handIn, QByteArray());
      if (!bytes.isEmpty())
        session->SocketEngine_ReceiveData(reinterpret_cast<const uint8_t*>(bytes.constData()), int(bytes.size()));
      if (std::exchange(reset, false)) session->ResetReceiveState();
    }
  };
  const QByteArray a = patterned(300, 1), b = patterned(200, 2), c = patterned(100, 3);
  {
    device::ServerROV3 session;
    Reaching events;
    events.session = &session;
    session.setDelegate(&events);
    // The bytes handed in are a bare packet without a greeting, since they continue a stream whose
    // greeting has been read.
    events.handIn = framePacket(1, b, 0, false, 2);
    const QByteArray stream = greetingFor(0) + framePacket(1, a, 0, true, 1);
    session.SocketEngine_ReceiveData(reinterpret_cast<const uint8_t*>(stream.constData()), int(stream.size()));
    EXPECT_EQ(events.videoFrames, (std::vector<QByteArray>{a, b})) << "the bytes handed in are read after the frame";
  }
  {
    device::ServerROV3 session;
    Reaching events;
    events.session = &session;
    session.setDelegate(&events);
    events.reset = true;
    // Frame b arrives in the same read behind a, so it is already in the session when the report
    // of a asks for the reset, and it must be dropped.
    const QByteArray stream = greetingFor(0) + framePacket(1, a, 0, true, 1) + framePacket(1, b, 0, false, 2);
    session.SocketEngine_ReceiveData(reinterpret_cast<const uint8_t*>(stream.constData()), int(stream.size()));
    // After the reset the session expects a new link, so this stream has to start with a greeting
    // again.
    const QByteArray next = greetingFor(0) + framePacket(1, c, 0, true, 1);
    session.SocketEngine_ReceiveData(reinterpret_cast<const uint8_t*>(next.constData()), int(next.size()));
    EXPECT_EQ(events.videoFrames, (std::vector<QByteArray>{a, c})) << "the reset forgot the rest of the old link";
  }
}
