// The ROV3 session end to end over loopback against the simulated recorder:
// discovery, login, message codes, the exact request bytes, media and talk.
#include "../platform/LogCapture.h"
#include "FamilyTestSupport.h"
#include "LinkTestSupport.h"
#include "SimAudio.h"
#include "SimBytes.h"
#include "SimClip.h"
#include "SimPackets.h"
#include "SimRov3Recorder.h"
#include "TestEnvironment.h"
#include "device/ConnectAtom.h"
#include "device/LinkTimings.h"
#include "device/ServerBase.h"
#include "platform/LocalSettings.h"
#include "platform/Localizable.h"
#include "platform/TextFormat.h"

#include <gtest/gtest.h>

using linktest::spinFor;
using linktest::spinUntil;
using sim::SimBytes;
using sim::SimPackets;
using testpackets::colourData;
using testpackets::expected;
using testpackets::liveData;
using testpackets::queryEntries;
using testpackets::words;

namespace {

// Passed to RequestTalk but absent from the wire: the expected 0xB01 and 0xB03 requests below
// carry no data.
constexpr int32_t kTalkChannel = 1234567;

// A second recorder with its own connection, to show that the other links
// go on when one fails.
struct OtherRecorder {
  sim::SimRov3Recorder sim;
  linktest::AtomRecorder events;
  // Declared after sim and events, so it is destroyed before them, and the delegate it points at
  // outlives it.
  device::ConnectAtom atom{"uuid-2"};
  bool connect() {
    atom.setM_pDelegate(&events);
    return sim.start() && atom.ConnectServer("127.0.0.1", sim.httpPort(), "admin", "secret");
  }
  // It still takes a frame and reports nothing but its login.
  bool goesOn() {
    // The code list must equal {2} exactly, so an error on this link fails the check even if the
    // frame came through. The frame count is held to one, which makes this a check to call once
    // per object.
    sim.send(SimPackets::media(SimPackets::frame(1, QByteArray(5000, 'v'), 0, true)));
    return spinUntil([&] { return events.videoFrames.size() == 1; }) && events.codes == QList<int>{2};
  }
  ~OtherRecorder() { atom.DisConnectServer(); }
};

// The ROV3 session's own uuid shows in its preview reply.
class Rov3Link : public familytest::LinkFixture<sim::SimRov3Recorder, device::ServerBase> {
 protected:
  Rov3Link() : LinkFixture(QStringLiteral("uuid-1")) {}
};

}  // namespace

TEST_F(Rov3Link, DiscoveryLoginAndTheExactLoginBytes) {
  login();
  EXPECT_EQ(events.codes, QList<int>{2});
  EXPECT_TRUE(sim.http().lastRequest().startsWith("GET /server.js HTTP/1.1\r\n"));
  EXPECT_EQ(atom.GetServerType(), 6);
  EXPECT_EQ(atom.GetDeviceName(), "Simulated recorder");
  EXPECT_EQ(atom.GetVideoChannelCount(), 4);
  // Data by offset: two words, a 36-byte name at 8, a 68-byte password at 44 and two more words,
  // 120 bytes in all. The 24-byte header brings the packet to 144, and the size field at offset 4
  // counts what follows it: 144 - 8 = 136.
  QByteArray data = words({1, 0});
  SimBytes::text(data, "admin", 36);
  SimBytes::text(data, "secret", 68);
  data += words({0, 4});
  ASSERT_FALSE(sim.packets().isEmpty());
  const QByteArray login = sim.packets().first();
  EXPECT_EQ(login, expected(0x101, data));
  EXPECT_EQ(login.size(), 144);
  EXPECT_EQ(SimBytes::get32(login, 4), 136u);
}

TEST_F(Rov3Link, LongCredentialsAreCutToTheirFieldsWithTheirZero) {
  sim.config().username = QByteArray(35, 'u');
  sim.config().password = QByteArray(67, 'p');
  // Texts of 50 and 90 characters are cut to 35 and 67, one less than their fields, so the last
  // byte stays zero. The simulator is set to the cut forms, so code 2 shows that the cut text is
  // what arrived.
  ASSERT_TRUE(atom.ConnectServer("127.0.0.1", sim.httpPort(), QString(50, 'u'), QString(90, 'p')));
  ASSERT_TRUE(spinUntil([&] { return !events.codes.isEmpty(); }));
  EXPECT_EQ(events.codes, QList<int>{2});
  const QByteArray login = sim.packets().first();
  EXPECT_EQ(login[24 + 8 + 35], '\0');
  EXPECT_EQ(login[24 + 44 + 67], '\0');
}

TEST_F(Rov3Link, LoginGoesOutBeforeTheGreetingIsConsumed) {
  // Neither the greeting nor answers are sent at first, so the login packet seen below cannot be a
  // response to them.
  sim.config().sendGreeting = false;
  sim.config().holdAnswers = true;
  sim.config().productType = 10600;
  connectAtom();
  ASSERT_TRUE(spinUntil([&] { return !sim.packets().isEmpty(); }));
  EXPECT_EQ(SimPackets::command(sim.packets().first()), 0x101u);
  const QByteArray hello = sim.greeting();
  // The greeting is split at 40 bytes. The session has to keep the first part and wait, and no
  // code may come out before the rest and the held answers arrive.
  sim.send(hello.left(40));
  spinFor(30);
  EXPECT_TRUE(events.codes.isEmpty());
  sim.send(hello.mid(40));
  sim.releaseAnswers();
  ASSERT_TRUE(spinUntil([&] { return events.codes.contains(2); }));
  EXPECT_TRUE(session()->GetIsHDChipDevice());
}

TEST_F(Rov3Link, DiscoveryReplyForms) {
  struct Case {
    const char* body;  // %1 is the simulator's data port
    int code;          // 0: none
    int serverType;
    bool unknownType;  // logged as a server type the client does not speak
  };
  // Accepted bodies vary the line order, the line ending, a missing last newline and NetPort in
  // place of DataPort. An unknown or absent type yields a log line and no code, whereas a port
  // outside 1 to 65535 yields code 1.
  const Case cases[] = {
      {"DataPort=%1\nCmdPort=555\nServerType=6\n", 2, 6, false},
      {"NetPort=%1\nServerType=6", 2, 6, false},
      {"ServerType=6\nDataPort=%1", 2, 6, false},
      {"ServerType=6\r\nDataPort=%1\r\n", 2, 6, false},
      {"ServerType=9\nDataPort=%1\n", 0, 9, true},
      {"nothing here", 0, 0, true},
      {"DataPort=0\nServerType=6\n", 1, 0, false},
      {"DataPort=70000\nServerType=6\n", 1, 0, false},
      {"DataPort=-3\nServerType=6\n", 1, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    LogCapture log;
    sim::SimRov3Recorder device;
    ASSERT_TRUE(device.start());
    device.http().setBody(QString(c.body).arg(device.port()).toUtf8());
    linktest::AtomRecorder seen;
    device::ConnectAtom connection("uuid-d");
    connection.setM_pDelegate(&seen);
    ASSERT_TRUE(connection.ConnectServer("127.0.0.1", device.httpPort(), "admin", "secret"));
    ASSERT_TRUE(spinUntil([&] { return device.http().requestCount() == 1; }));
    if (c.code) {
      ASSERT_TRUE(spinUntil([&] { return !seen.codes.isEmpty(); }));
      EXPECT_EQ(seen.codes, QList<int>{c.code});
    } else {
      // The absence of a code has no event to wait for, hence a fixed pause after the request was
      // seen. No session may have been made either, so m_Camera() is still null.
      spinFor(150);
      EXPECT_TRUE(seen.codes.isEmpty());
      EXPECT_EQ(connection.m_Camera(), nullptr);
    }
    if (c.serverType) {
      EXPECT_EQ(connection.GetServerType(), c.serverType);
    }
    EXPECT_EQ(log.lines().filter("Unknown server type").size(), c.unknownType ? 1 : 0) << log.lines().join('\n').toStdString();
    connection.DisConnectServer();
    linktest::flushDeferredDeletes();
  }
}

TEST_F(Rov3Link, DiscoveryWithoutAnAnswerReportsCodeOne) {
  device::LinkTimings::setDiscoveryTimeoutMs(200);
  // Silent runs into the 200 ms limit set above, while Close ends the connection without an
  // answer. Both must give the same single code as the port below where nobody listens.
  for (auto mode : {sim::SimHttpResponder::Mode::Silent, sim::SimHttpResponder::Mode::Close}) {
    events.codes.clear();
    sim.http().setMode(mode);
    connectAtom();
    ASSERT_TRUE(spinUntil([&] { return !events.codes.isEmpty(); }));
    EXPECT_EQ(events.codes, QList<int>{1});
  }
  events.codes.clear();
  // ConnectServer still returns true: the failure is reported later as a code, not by the return
  // value.
  ASSERT_TRUE(atom.ConnectServer("127.0.0.1", 1, "admin", "secret"));  // nothing listens there
  ASSERT_TRUE(spinUntil([&] { return !events.codes.isEmpty(); }));
  EXPECT_EQ(events.codes, QList<int>{1});
}

TEST_F(Rov3Link, RefusedLoginsGiveCodesThreeAndFourAndTheClientCloses) {
  // Reason 0 goes with a wrong password and gives 3. Reason 5 goes with the right one and gives 4,
  // so the second code follows from the device's reason and not from the credentials.
  for (auto [reason, code] : {std::pair{0u, 3}, std::pair{5u, 4}}) {
    events.codes.clear();
    sim.config().refuseReason = reason;
    connectAtom("admin", reason == 0 ? "wrong" : "secret");
    ASSERT_TRUE(spinUntil([&] { return !events.codes.isEmpty(); }));
    EXPECT_EQ(events.codes, QList<int>{code});
    ASSERT_TRUE(spinUntil([&] { return !sim.hasClient(); })) << "the client closes a refused link";
    spinFor(100);
    EXPECT_EQ(events.codes, QList<int>{code}) << "no network error follows";
    EXPECT_EQ(atom.m_Camera(), nullptr);
  }
}

TEST_F(Rov3Link, SilentDeviceTripsTheWatchdogWithCodeFive) {
  // Heartbeats at 40 ms fall several times into the 150 ms watchdog period, so the client is still
  // sending when it trips; what is missing is the answers.
  device::LinkTimings::setWatchdogMs(150);
  device::LinkTimings::setHeartbeatMs(40);
  sim.config().answerHeartbeats = false;
  login();
  ASSERT_TRUE(spinUntil([&] { return events.codes.contains(5); }, 3000));
  EXPECT_EQ(events.codes, (QList<int>{2, 5}));
  ASSERT_TRUE(spinUntil([&] { return !sim.hasClient(); }));
}

TEST_F(Rov3Link, HeartbeatAnswersKeepTheWatchdogQuiet) {
  device::LinkTimings::setWatchdogMs(400);
  device::LinkTimings::setHeartbeatMs(30);
  login();
  // 1000 ms is two and a half watchdog periods, so a watchdog that ignored the answers would have
  // tripped. About 33 heartbeats fit in, and asking for only 5 leaves room for a slow machine.
  spinFor(1000);
  EXPECT_EQ(events.codes, QList<int>{2});
  int heartbeats = 0;
  for (const QByteArray& p : sim.packets()) {
    // A heartbeat is the four marker bytes and a size of zero, 8 bytes in all, without the 24-byte
    // header of a command.
    if (p == QByteArray("1111") + QByteArray(4, '\0')) ++heartbeats;
  }
  EXPECT_GE(heartbeats, 5);
}

TEST_F(Rov3Link, DeviceClosingMidPacketGivesCodeFiveAndOtherLinksGoOn) {
  OtherRecorder other;
  ASSERT_TRUE(other.connect());
  login();
  ASSERT_TRUE(spinUntil([&] { return other.events.codes.contains(2); }));
  const QByteArray frame = SimPackets::media(SimPackets::frame(1, QByteArray(5000, 'v'), 0, true));
  // 3000 bytes stop inside a frame of 5000, so the packet cannot be completed: the part is dropped
  // and the loss gives code 5.
  sim.sendAndClose(frame.left(3000));
  ASSERT_TRUE(spinUntil([&] { return events.codes.contains(5); }));
  EXPECT_TRUE(events.videoFrames.empty());
  EXPECT_TRUE(other.goesOn());
}

TEST_F(Rov3Link, DeviceThatStopsReadingIsClosedOnceWithCodeFiveAndOtherLinksGoOn) {
  OtherRecorder other;
  ASSERT_TRUE(other.connect());
  login();
  ASSERT_TRUE(spinUntil([&] { return other.events.codes.contains(2); }));
  sim.setReading(false);
  const QByteArray block(60000, 's');
  const auto save = [&] {
    session()->SaveConfigureItem(reinterpret_cast<const uint8_t*>(block.constData()), static_cast<int>(block.size()));
  };
  // Each round queues 60,000 bytes that the device does not read. The event loop has to turn
  // between saves so that writes proceed and the close can be noticed. The cap of 10,000 rounds
  // ends the loop if code 5 does not come.
  for (int i = 0; i < 10000 && !events.codes.contains(5); ++i) {
    save();
    QCoreApplication::processEvents();
  }
  ASSERT_TRUE(events.codes.contains(5));
  // A request made after the failure must not add a second 5.
  save();
  spinFor(100);
  EXPECT_EQ(events.codes, (QList<int>{2, 5}));
  EXPECT_TRUE(other.goesOn());
  sim.setReading(true);
  ASSERT_TRUE(spinUntil([&] { return !sim.hasClient(); }));
}

TEST_F(Rov3Link, StreamThatLosesItsFramingIsClosedWithCodeFive) {
  login();
  QByteArray absurd("1111");
  // The size field follows the marker and announces almost 4 GB. Waiting for that many bytes would
  // leave the link hanging, so the session has to close it instead.
  SimBytes::u32(absurd, 0xFFFFFFF0u);
  sim.send(absurd + QByteArray(40, '\0'));
  ASSERT_TRUE(spinUntil([&] { return events.codes.contains(5); }));
  ASSERT_TRUE(spinUntil([&] { return !sim.hasClient(); }));
}

TEST_F(Rov3Link, LiveMasksAndKeyFrames) {
  login();
  device::ServerBase* s = session();
  s->RequestLive(0x1);
  s->RequestLive(0x4);
  s->RequestLive(0x4);
  s->CancelLive(~0x1u);
  s->CancelLive(~0x1u);
  s->RequestAudio(32);
  s->RequestLive(0);
  s->RequestLive(0x2);
  // Live masks add up, 0x1 and then 0x4 giving 0x5, while CancelLive takes the mask to keep: 0x5 &
  // ~0x1 is 0x4. 0x201 starts from an empty mask, 0x202 updates it and 0x203 stops. 0x204 carries
  // the caller's argument and not the sum, as 0x4 and 0xFFFFFFFE show. Audio 32 is bit 31,
  // 0x80000000, and outlasts the stop, so the last start still carries it.
  const QList<QByteArray> want{
      expected(0x201, liveData(0x1, 0)),       expected(0x202, liveData(0x5, 0)),
      expected(0x204, liveData(0x4, 0)),       expected(0x202, liveData(0x5, 0)),
      expected(0x202, liveData(0x4, 0)),       expected(0x204, liveData(0xFFFFFFFE, 0)),
      expected(0x202, liveData(0x4, 0)),       expected(0x202, liveData(0x4, 0x80000000)),
      expected(0x203, liveData(0x4, 0x80000000)), expected(0x201, liveData(0x2, 0x80000000)),
  };
  ASSERT_TRUE(spinUntil([&] { return requests().size() >= want.size(); }));
  EXPECT_EQ(requests(), want);
}

TEST_F(Rov3Link, RequestBytesAndTheirReplies) {
  login();
  device::ServerBase* s = session();
  const QByteArray blob("config-block-bytes");
  const auto* raw = reinterpret_cast<const uint8_t*>(blob.constData());
  const QList<int> items{0x10, 0x20};
  // Modes 1, 0 and 3 send the given colour under 0x302, 0x301 and 0x304. Mode 2 sends 0x302 again,
  // but with 0x80402010 in place of the argument.
  s->RequestColor(4, 0x01020304, 1);
  s->RequestColor(4, 0x01020304, 0);
  s->RequestColor(4, 0x01020304, 3);
  s->RequestColor(4, 0x01020304, 2);
  s->RequestPTZ(1, 15, 3);
  s->QuertyConfigureItem(&items, false);
  s->RequestConfigure(&items, true);
  // A null list sends nothing. The 24 calls give 22 requests, because this one and index 78 below
  // have no entry in the expected list; the 0xF842 query there belongs to QueryPtzConfigure.
  s->RequestConfigure(nullptr, false);
  s->QueryPtzConfigure(2);
  s->RequestEnterConfigure();
  s->SaveConfigureItem(raw, static_cast<int>(blob.size()));
  s->LeaveConfigure();
  s->CheckEmail(raw, 6);
  s->RequestCruisePreview(3, raw, 4);
  s->SearchPlaybackData(0x5, 1000, 2000, 2, 15);
  s->RequestPlaybackData(0x1, 3000, 4000);
  s->SendPlayBackIndex(77);
  // Gives index 77 time to go out while its playback still runs; the stop that follows ends it.
  spinFor(20);
  s->RequestStopRemotePlayback();
  s->SendPlayBackIndex(78);  // its playback has ended: dropped
  s->SendGetLastStreamError();
  s->QueryOnlineUserInformation();
  s->QueryNetWorkInformation();
  s->RequestTalk(true, kTalkChannel);
  s->RequestTalk(false, kTalkChannel);

  const auto colour = [](uint32_t c) { return colourData(4, c); };
  // Two event records, the second of a channel the search leaves out.
  sim.playback().config().records = {{2, 0, 1000, 1030, 1}, {2, 1, 1060, 1090, 2}};
  sim.playback().config().matchRequest = false;
  QByteArray search = words({2, 1});
  SimBytes::u64(search, 0x5);
  SimBytes::u64(search, 0);
  search += words({1000, 2000, 0, 15, 0});
  QByteArray playback = words({0xFFFFFFFF, 1});
  SimBytes::u64(playback, 0x1);
  SimBytes::u64(playback, 0);
  playback += words({3000, 4000, 0, 0, 0});
  // Index and stop share one layout of eleven words: the index is the ninth, and a stop leaves it
  // 0.
  const QByteArray index = words({0, 1, 0, 0, 0, 0, 0, 0, 77, 0, 0});
  const QByteArray stop = words({0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0});
  const QList<QByteArray> want{
      expected(0x302, colour(0x01020304)),
      expected(0x301, colour(0x01020304)),
      expected(0x304, colour(0x01020304)),
      expected(0x302, colour(0x80402010)),
      expected(0x702, words({1, static_cast<uint32_t>(platform::LocalSettings::GetPtzSpeed()), 15, 3})),
      expected(0x403, queryEntries({0x10, 0x20})),
      expected(0x405, queryEntries({0x10, 0x20})),
      expected(0x403, queryEntries({0xF842})),
      expected(0x401),
      expected(0x404, blob),
      expected(0x402),
      expected(0xF04, blob.left(6)),
      expected(0x708, blob.left(4)),
      expected(0x501, search),
      expected(0x502, playback),
      expected(0x50B, index),
      expected(0x507, stop),
      expected(0x50C),
      expected(0x603),
      expected(0x607),
      expected(0xB01),
      expected(0xB03),
  };
  ASSERT_TRUE(spinUntil([&] { return requests().size() >= want.size(); }));
  // The wait above ends as soon as the wanted count is reached; this pause lets a surplus request
  // arrive and break the comparison.
  spinFor(30);
  EXPECT_EQ(requests(), want);
  ASSERT_TRUE(spinUntil([&] { return events.events.contains("users 100"); }));
  // The query after the set answers the colour set (as the recorder shows it).
  const QStringList replies{
      "colour 4 80402010", "colour 4 01020304", "item 10 n 1 end false", "item 20 n 1 end true",
      "item 10 n 1 end false", "item 20 n 1 end true", "ptz 2 3", "item f842 n 3 end true", "configure true",
      "save true", "email true", "preview uuid-1 true", "event 0 1000 1030 1 false", "event 1 1060 1090 2 true",
      "last error 1002", "users 100", "network 40"};
  EXPECT_EQ(events.events.mid(0, replies.size()), replies);
  EXPECT_EQ(events.videoFrames.size(), 0u);
}

namespace {
QString clipPath() {
  // Made once per process. An empty result is kept too, so a failed attempt is not repeated for
  // later tests.
  static const QString path = sim::SimClip::generate(testenv::binaryDir() + "/fixtures");
  return path;
}
}  // namespace

// The test clip's path, or the test ends: it fails where the services are
// required, and skips elsewhere (no ffmpeg).
#define CLIP_PATH_OR_SKIP(path)                                                          \
  const QString path = clipPath();                                                       \
  if (path.isEmpty()) {                                                                  \
    if (testenv::servicesRequired()) FAIL() << "ffmpeg could not make the test clip";    \
    GTEST_SKIP() << "no ffmpeg";                                                         \
  }

TEST_F(Rov3Link, ClipFramesArriveOnceEachWholeOrInPieces) {
  CLIP_PATH_OR_SKIP(path);
  const sim::SimClip clip = sim::SimClip::load(path);
  ASSERT_GT(clip.frames().size(), 20);
  sim.setClip(clip);
  login();
  // 0 sends packets whole; 700 cuts them into pieces, so a frame may reach the session over
  // several reads and must be joined again.
  for (int pieceSize : {0, 700}) {
    events.videoFrames.clear();
    sim.config().pieceSize = pieceSize;
    sim.sendClip(1);
    ASSERT_TRUE(spinUntil([&] { return events.videoFrames.size() >= static_cast<size_t>(clip.frames().size()); }));
    // A frame delivered twice would show up during this pause. The size check then has to hold
    // before frames are compared by position.
    spinFor(20);
    ASSERT_EQ(events.videoFrames.size(), static_cast<size_t>(clip.frames().size())) << pieceSize;
    for (int i = 0; i < clip.frames().size(); ++i) EXPECT_EQ(events.videoFrames[i], clip.frames()[i].bytes) << i;
  }
}

TEST_F(Rov3Link, ChannelAudioIsDecoded) {
  login();
  for (uint16_t tag : {uint16_t{6}, uint16_t{0x11}}) {
    events.pcm.clear();
    sim.config().audioTag = tag;
    sim.send(sim.audioFormatPacket(1, tag, false) + sim.audioPacket(1, sim.audioPayload(0), false, 5));
    // Tag 6 is A-law and 0x11 is IMA ADPCM. Both come out as 16-bit samples, 640 and 1600 of them.
    const int bytes = tag == 6 ? 1280 : 3200;
    ASSERT_TRUE(spinUntil([&] { return events.pcm.size() >= bytes; })) << tag;
    EXPECT_EQ(events.pcm.size(), bytes);
  }
}

// A recorder that announced its audio format once, before anybody listened:
// listening on a channel later gets the format the session kept, at once, on
// that channel; after a format of a tag it cannot decode, nothing.
TEST_F(Rov3Link, ListeningLaterGetsTheLastAnnouncedFormat) {
  login();
  struct Case {
    uint16_t tag;
    uint32_t listen;
    QStringList reported;
  };
  // RequestAudio counts from one and the report from zero, so listening on 3 reports channel 2,
  // although the format was announced on channel 0.
  const Case cases[] = {{6, 3, {"2 tag 6 avg 16000 bits 16"}},
                        {0x11, 1, {"0 tag 17 avg 16000 bits 16"}},
                        {1, 2, {}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    session()->RequestAudio(0);
    events.audioFormats.clear();
    sim.send(sim.audioFormatPacket(0, c.tag, false));
    spinFor(50);
    events.audioFormats.clear();
    session()->RequestAudio(c.listen);
    // No event loop runs between the call and this check, so the kept format has to be reported
    // from within RequestAudio.
    EXPECT_EQ(events.audioFormats, c.reported);
  }
}

// The simulated recorder, as a recorder does, announces a channel's audio
// format when its audio is switched on, also long after the stream began.
TEST_F(Rov3Link, TheRecorderAnnouncesTheAudioFormatWhenAudioIsSwitchedOn) {
  CLIP_PATH_OR_SKIP(path);
  sim.setClip(sim::SimClip::load(path));
  sim.config().autoStream = true;
  login();
  session()->RequestLive(0x1);
  ASSERT_TRUE(spinUntil([&] { return events.videoFrames.size() >= 4; }));
  for (uint32_t listen : {2u, 4u}) {
    session()->RequestAudio(listen);
    events.audioFormats.clear();  // what the session kept; the recorder's own follows
    const QString expected = QString("%1 tag 6 avg 16000 bits 16").arg(listen - 1);
    ASSERT_TRUE(spinUntil([&] { return events.audioFormats.contains(expected); })) << listen;
  }
}

TEST_F(Rov3Link, TalkAudioBytesForBothCodecs) {
  login();
  const auto pcm = sim::SimAudio::tone(1600, 350, 6000);
  const auto* raw = reinterpret_cast<const uint8_t*>(pcm.data());
  for (uint16_t tag : {uint16_t{6}, uint16_t{0x11}}) {
    SCOPED_TRACE(tag);
    sim.clearPackets();
    sim.config().talkTag = tag;
    session()->RequestTalk(true, kTalkChannel);
    ASSERT_TRUE(spinUntil([&] { return !sim.packetsWith(0xB01).isEmpty(); }));
    spinFor(50);  // the talk format arrives
    // Both buffers are offered under each codec but only the matching one is sent: 320 samples for
    // A-law, 1600 for ADPCM. The check on the number of talk packets fails if the other went out
    // too.
    session()->OnGetAudioRecordData(raw, 640);   // A-law length
    session()->OnGetAudioRecordData(raw, 3200);  // ADPCM length
    ASSERT_TRUE(spinUntil([&] { return !sim.packetsWith(0xB02).isEmpty(); }));
    spinFor(30);
    const QList<QByteArray> talk = sim.packetsWith(0xB02);
    ASSERT_EQ(talk.size(), 1);
    const QByteArray encoded = tag == 6 ? sim::SimAudio::aLawFrames({pcm.begin(), pcm.begin() + 320})
                                        : sim::SimAudio::adpcmFrames(pcm);
    const int n = static_cast<int>(encoded.size());
    // 324 is 320 A-law bytes plus 4. The packet adds 84 bytes, 408 in all, and its size field
    // leaves out the first 8, giving 400.
    EXPECT_EQ(n, tag == 6 ? 324 : 840);
    EXPECT_EQ(talk[0], expected(0xB02, SimPackets::frame(7, encoded)));
    EXPECT_EQ(talk[0].size(), n + 84);
    EXPECT_EQ(SimBytes::get32(talk[0], 4), static_cast<uint32_t>(n + 76));
  }
}

TEST_F(Rov3Link, RefusedTalkReachesTheMainView) {
  sim.config().talkRefused = true;
  login();
  session()->RequestTalk(true, kTalkChannel);
  ASSERT_TRUE(spinUntil([&] { return events.talkRefusals == 1; }));
}

TEST_F(Rov3Link, AlarmTextsOncePerRisingEdge) {
  sim.config().addedChannels = 66;  // 70 channels: the masks cover 64
  login();
  const auto text = [](const char* key, int channel) {
    return platform::TextFormat::fill(platform::Localizable::text(key), {channel});
  };
  // 0x3 lights channels 1 and 2, 0x7 adds 3, 0x6 drops 1 without a text and 0x7 raises 1 again:
  // four texts from four masks. Bit 63 below then gives channel 64, the last one a 64-bit mask can
  // hold.
  for (uint64_t mask : {0x3ull, 0x7ull, 0x6ull, 0x7ull}) sim.send(sim.statePacket(0x9000002, mask));
  sim.send(sim.statePacket(0x9000001, 0x8000000000000000ull));
  ASSERT_TRUE(spinUntil([&] { return events.alarms.size() >= 5; }));
  spinFor(20);
  EXPECT_EQ(events.alarms, (QStringList{text("Application_Alarm_Motion_Format", 1),
                                        text("Application_Alarm_Motion_Format", 2),
                                        text("Application_Alarm_Motion_Format", 3),
                                        text("Application_Alarm_Motion_Format", 1),
                                        text("Application_Alarm_VideoLoss_Format", 64)}));
}

TEST_F(Rov3Link, AlarmsOfChannelsTheDeviceDoesNotHaveAreNotAnnounced) {
  sim.config().videoInputs = 2;
  login();
  // 0x4 is channel 3 of a device with two. The sensor mask follows in the same send, so its alarm
  // shows that the first mask has been handled without a text.
  sim.send(sim.statePacket(0x9000001, 0x4) + sim.statePacket(0x9000003, 0x1));
  ASSERT_TRUE(spinUntil([&] { return !events.alarms.isEmpty(); }));
  spinFor(20);
  EXPECT_EQ(events.alarms, QStringList{platform::TextFormat::fill(
                               platform::Localizable::text("Application_Alarm_Sensor_Format"), {1})});
}

TEST(ConnectAtomWithoutSession, NeutralAnswers) {
  device::ConnectAtom atom("uuid");
  EXPECT_EQ(atom.GetVideoChannelCount(), 0);
  EXPECT_FALSE(atom.GetAudioEnable());
  EXPECT_TRUE(atom.GetDeviceName().isNull());
  EXPECT_EQ(atom.GetServerType(), 0);
  EXPECT_EQ(atom.GetUserAuthority(), 0u);
  EXPECT_EQ(atom.GetChannelState(0), 0u);
}

// The connection object announces from the masks the report carries; it
// does not ask the session back (here it has none).
TEST(ConnectAtomWithoutSession, AnnouncesTheRisingBitsOfTheReport) {
  const auto text = [](const char* key, int channel) {
    return platform::TextFormat::fill(platform::Localizable::text(key), {channel});
  };
  struct Report {
    device::ChannelLights lights;
    QStringList alarms;
  };
  // The first three numbers are the masks for video loss, motion and sensor, the fourth is the
  // channel count. The fifth report sets 0x10 on a device of four channels: no text, but the bit
  // is remembered. In the sixth, with eight channels, 0x30 therefore announces channel 6 alone.
  const Report reports[] = {
      {{0x1, 0, 0, 4}, {text("Application_Alarm_VideoLoss_Format", 1)}},
      {{0x1, 0x2, 0x4, 4},
       {text("Application_Alarm_Motion_Format", 2), text("Application_Alarm_Sensor_Format", 3)}},
      {{0x1, 0x2, 0x4, 4}, {}},
      {{0, 0x2, 0, 4}, {}},
      {{0x1, 0x2, 0x10, 4}, {text("Application_Alarm_VideoLoss_Format", 1)}},  // channel 5 is not the device's
      {{0, 0, 0x30, 8}, {text("Application_Alarm_Sensor_Format", 6)}},  // channel 5 was seen and kept
  };
  // One atom serves the whole table because a rise is judged against the previous report, so the
  // rows depend on their order.
  device::ConnectAtom atom("uuid");
  linktest::AtomRecorder events;
  atom.setM_pDelegate(&events);
  for (size_t i = 0; i < std::size(reports); ++i) {
    events.alarms.clear();
    atom.OnUpdateChannelLight(reports[i].lights);
    EXPECT_EQ(events.alarms, reports[i].alarms) << "report " << i;
  }
}

TEST_F(Rov3Link, LiveRequestsStartTheRecordersLoopingStream) {
  CLIP_PATH_OR_SKIP(path);
  sim.setClip(sim::SimClip::load(path));
  sim.config().autoStream = true;
  sim.config().pieceSize = 1000;
  login();
  // Audio is asked for before any channel is live, and it must still flow once the live request
  // follows.
  session()->RequestAudio(1);
  session()->RequestLive(0x1);
  ASSERT_TRUE(spinUntil([&] { return events.videoFrames.size() >= 8 && events.pcm.size() >= 1280; }));
  EXPECT_EQ(sim.liveMask(), 0x1u);
  session()->RequestLive(0);
  ASSERT_TRUE(spinUntil([&] { return sim.liveMask() == 0; }));
}

TEST_F(Rov3Link, TalkAudioWaitsBehindQueuedPacketsAndOnlyTheNewestUnsentGoesOut) {
  // Ten minutes between heartbeats keeps them out of the queue under test.
  device::LinkTimings::setHeartbeatMs(600000);
  device::LinkTimings::setSendQueueLimitBytes(64 * 1024 * 1024);  // the backlog is the point here
  login();
  session()->RequestTalk(true, kTalkChannel);
  ASSERT_TRUE(spinUntil([&] { return !sim.packetsWith(0xB01).isEmpty(); }));
  spinFor(50);  // the A-law talk format arrives
  sim.setReading(false);
  // With the 24-byte header each packet is exactly 1 MiB, so the backlog is 24 MiB, well below the
  // 64 MiB limit set above.
  const QByteArray block(1024 * 1024 - 24, 's');
  for (int i = 0; i < 24; ++i) {
    session()->SaveConfigureItem(reinterpret_cast<const uint8_t*>(block.constData()), static_cast<int>(block.size()));
  }
  // Lets the socket buffers fill, so the remaining saves wait in the session's own queue and the
  // talk audio lands behind them.
  spinFor(300);
  // The two tones differ only in loudness, so the bytes received tell which buffer was sent.
  const auto quiet = sim::SimAudio::tone(320, 300, 10);
  const auto loud = sim::SimAudio::tone(320, 300, 9000);
  session()->OnGetAudioRecordData(reinterpret_cast<const uint8_t*>(quiet.data()), 640);
  spinFor(30);
  // The quiet buffer is still unsent, so this one takes its place and does not queue after it.
  session()->OnGetAudioRecordData(reinterpret_cast<const uint8_t*>(loud.data()), 640);
  sim.setReading(true);
  ASSERT_TRUE(spinUntil([&] { return !sim.packetsWith(0xB02).isEmpty(); }, 20000));
  spinFor(50);
  QList<uint32_t> order;
  for (const QByteArray& p : requests()) order << SimPackets::command(p);
  ASSERT_EQ(order.size(), 1 + 24 + 1);
  EXPECT_EQ(order.mid(1, 24), QList<uint32_t>(24, 0x404));
  EXPECT_EQ(order.last(), 0xB02u);
  EXPECT_EQ(sim.packetsWith(0xB02).first(), expected(0xB02, SimPackets::frame(7, sim::SimAudio::aLawFrames(loud))));
}
