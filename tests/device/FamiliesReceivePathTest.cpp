// The DVR2, IP-camera and PC-DVR receive paths fed straight: malformed
// packets are dropped (or, where the stream cannot be cut any further, the
// link is closed with a network error) and parsing goes on with the next.
#include "FamilyTestSupport.h"
#include "SimDvr2Recorder.h"
#include "SimIpCamera.h"
#include "SimKwzb.h"
#include "SimPackets.h"
#include "SimPcDvr.h"
#include "SimPcDvrDataPort.h"
#include "SimPieces.h"
#include "device/DataLinkBuffer.h"
#include "device/DateSocketOperation.h"
#include "device/ServerDVR2.h"
#include "device/ServerIPcamera.h"
#include "device/ServerPCDVR.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <memory>

using familytest::hex;
using familytest::patterned;
using familytest::words;
using linktest::SessionRecorder;
using sim::SimBytes;
using sim::SimDvr2Recorder;
using sim::SimIpCamera;
using sim::SimKwzb;
using sim::SimPackets;
using sim::SimPcDvrDataPort;
using sim::SimPieces;

namespace {

// Joins a session to an event recorder without a connection. Bytes are handed straight to the
// callback for received data, so a test decides exactly where one read ends and the next begins.
template <typename Session>
struct Fed {
  std::unique_ptr<Session> session = std::make_unique<Session>();
  SessionRecorder events;
  Fed() { session->setDelegate(&events); }
  void feed(const QByteArray& bytes) {
    session->SocketEngine_ReceiveData(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                      static_cast<int>(bytes.size()));
  }
  // Feeds byte by byte: the outcome must not depend on how the bytes arrive.
  void trickle(const QByteArray& bytes) {
    for (char c : bytes) feed(QByteArray(1, c));
  }
};

// One row of malformed input. Because a good packet is added behind the bytes, an expected
// "states" at the end shows that parsing found the next packet again.
struct Case {
  const char* name;
  QByteArray bytes;
  QStringList events;  // what the bad bytes and the good trailer give
};

// Builds a 64-byte greeting of zeros, with the given 32-bit words put at their byte offsets.
QByteArray greeting64(std::initializer_list<std::pair<int, uint32_t>> words) {
  QByteArray hello(64, '\0');
  for (const auto& [at, v] : words) SimBytes::put32(hello, at, v);
  return hello;
}

// Pieces are numbered from 1. The wrapper has the plain signature that pieceOrderCases takes as
// its argument.
QByteArray piece(int count, int number, const QByteArray& bytes) { return SimPieces::piece(count, number, bytes); }

}  // namespace

TEST(Dvr2ReceivePath, MalformedPacketsAreDroppedAndParsingGoesOn) {
  const QByteArray good = SimDvr2Recorder::state(0x900002, 1, 1);
  // Pieces carry a frame without its flag and length word, hence the 8 bytes taken off.
  const QByteArray frameBody = SimDvr2Recorder::media(1, patterned(100, 1), 0).mid(8);
  // Most rows miss a limit by little: 59 bytes of media where the frame head has 60, or a length
  // word of 16, which leaves no data, beside a data length of 0xFFFFFF. Offset 32 is the payload
  // length, 8 bytes into the frame head behind the 24-byte packet head; it claims 255 bytes where
  // there are 10. A short login reply still counts as a login.
  const Case cases[] = {
      {"short head", hex("31313131 04000000 00000000"), {"states"}},
      {"heartbeat answer", SimPackets::heartbeat(), {"states"}},
      {"data length beyond the packet", hex("31313131 10000000 01000100 00000000 00000000 ffffff00"), {"states"}},
      {"short login reply", SimPackets::packet(0x10001, hex("0000000004")), {"login ok", "states"}},
      {"media shorter than its head", SimPackets::packet(0xA00001, QByteArray(59, '\0')), {"states"}},
      {"payload beyond the media data", SimDvr2Recorder::media(1, QByteArray(10, 'x'), 0).replace(32, 4, hex("ff000000")), {"states"}},
      {"short video format", SimDvr2Recorder::media(3, QByteArray(39, '\0'), 0), {"states"}},
      {"short audio format", SimDvr2Recorder::media(4, QByteArray(17, '\0'), 0), {"states"}},
      {"short state", SimPackets::packet(0x900001, hex("01000000")), {"states"}},
      {"first piece without its lead", piece(2, 1, QByteArray(10, '\0')) + piece(2, 2, frameBody), {"states"}},
      {"a single piece is a whole frame", piece(1, 1, frameBody), {"video 0 len 100 ts 0 key false index 0 sum 0", "states"}},
      {"pieces of a frame shorter than its head", piece(1, 1, frameBody.left(40)), {"states"}},
  };
  for (const Case& c : cases) {
    for (bool trickle : {false, true}) {
      Fed<device::ServerDVR2> fed;
      // The session takes the first 64 bytes of the stream as the greeting, so it has to come
      // before the bytes under test.
      fed.feed(greeting64({}));
      const QByteArray all = c.bytes + good;
      trickle ? fed.trickle(all) : fed.feed(all);
      QStringList seen = fed.events.events;
      // The checksum depends on the payload; setting it to 0 lets the table leave it out.
      for (QString& line : seen) line.replace(QRegularExpression(" sum \\d+"), " sum 0");
      EXPECT_EQ(seen, c.events) << c.name << (trickle ? " (byte by byte)" : "");
      EXPECT_EQ(fed.events.networkErrors, 0) << c.name;
      EXPECT_FALSE(fed.session->linkClosed()) << c.name;
    }
  }
}

TEST(Dvr2ReceivePath, PiecesAreJoinedOnlyInOrder) {
  const QByteArray body = SimDvr2Recorder::media(1, patterned(300, 3), 2, 1).mid(8);
  // The body is 16 + 60 + 300 = 376 bytes, so the three parts have 100, 100 and 176.
  const QByteArray a = body.left(100), b = body.mid(100, 100), c = body.mid(200);
  // A second, complete frame follows every case. It must arrive even when the first was dropped,
  // which shows that leftovers of a failed join do not leak into it.
  const QByteArray next = SimPieces::split(SimDvr2Recorder::media(1, patterned(200, 4), 2, 1), 90);
  for (const auto& tc : linktest::pieceOrderCases(piece, a, b, c)) {
    for (bool trickle : {false, true}) {
      Fed<device::ServerDVR2> fed;
      fed.feed(greeting64({}));
      trickle ? fed.trickle(tc.bytes + next) : fed.feed(tc.bytes + next);
      std::vector<QByteArray> expected;
      if (tc.delivered) expected.push_back(patterned(300, 3));
      expected.push_back(patterned(200, 4));
      EXPECT_EQ(fed.events.videoFrames, expected) << tc.name << (trickle ? " (byte by byte)" : "");
      EXPECT_FALSE(fed.session->linkClosed()) << tc.name;
    }
  }
}

TEST(Dvr2ReceivePath, LengthsThatCannotFitCloseTheLink) {
  // The packet length reads as 0x7FFFFFF0 and the piece length as 0xFFFFFFF0. Waiting for that
  // many bytes would block the stream for good, and skipping them is impossible, so the link is
  // closed instead.
  const Case cases[] = {
      {"absurd packet length", hex("31313131 f0ffff7f 01000100"), {"network error"}},
      {"absurd piece length", hex("31313131 ffffffff 00000000 02000000 00000000 01000000 f0ffffff 00000000"),
       {"network error"}},
  };
  for (const Case& c : cases) {
    Fed<device::ServerDVR2> fed;
    // The valid state packet at the end must go unread: the single network error is the whole list
    // of events.
    fed.feed(greeting64({}) + c.bytes + SimDvr2Recorder::state(0x900002, 1, 1));
    EXPECT_EQ(fed.events.events, c.events) << c.name;
    EXPECT_TRUE(fed.session->linkClosed()) << c.name;
  }
}

TEST(Dvr2ReceivePath, PiecesBeyondTheRebuildBufferDropTheFrame) {
  Fed<device::ServerDVR2> fed;
  fed.feed(greeting64({}));
  // Two pieces, the first of 600000 bytes. Each is acceptable by itself, but together they exceed
  // what the rebuild buffer holds.
  const QByteArray tooBig = SimPieces::split(SimDvr2Recorder::media(1, QByteArray(1100000, 'p'), 3, 1), 600000);
  // Reads of 200000 bytes keep the unparsed backlog small, so the limit met here is that of the
  // rebuilt frame.
  for (qsizetype at = 0; at < tooBig.size(); at += 200000) fed.feed(tooBig.mid(at, 200000));
  // A small frame in pieces right after shows that the link stays open and the rebuild starts
  // afresh.
  fed.feed(SimPieces::split(SimDvr2Recorder::media(1, patterned(300, 2), 3, 1), 200));
  ASSERT_EQ(fed.events.videoFrames.size(), 1u);
  EXPECT_EQ(fed.events.videoFrames[0], patterned(300, 2));
}

TEST(IpCameraReceivePath, MalformedPacketsAreDroppedAndParsingGoesOn) {
  const QByteArray good = SimIpCamera::state(0x1000B01, 2, 1);
  const QByteArray key = SimIpCamera::video(patterned(50, 1), true, 1, 64, 32, 5);
  // The frame head has 40 bytes in this family, so 39 are dropped. Audio that claims 255 bytes but
  // brings 3 still reports its format, though no sound. In the last cruise row the item length
  // 0x3c is 60, exactly the bytes behind the item head: a first record of 48, which is reported,
  // and 12 bytes of a second that does not fit.
  const Case cases[] = {
      {"short head", hex("31313131 04000000 00000000"), {"states"}},
      {"data length beyond the packet", hex("31313131 10000000 01010001 00000000 00000000 ffffff00"), {"states"}},
      {"short login reply", SimPackets::packet(0x1000101, hex("00")), {"login ok", "states"}},
      {"media without its frame head", SimPackets::packet(0x1000C01, QByteArray(39, '\0')), {"states"}},
      {"talk without its frame head", SimPackets::packet(0x1000C03, QByteArray(20, '\0')), {"states"}},
      {"audio longer than its packet",
       SimPackets::packet(0x1000C01, hex("01000000") + QByteArray(28, '\0') + hex("ff000000 00000000") + hex("000102")),
       {"audio format 0 tag 0 avg 16000 bits 16", "states"}},
      {"short state", SimPackets::packet(0x1000B02, hex("0100")), {"states"}},
      {"configuration block without items", SimPackets::packet(0x1000405, words({0, 1})), {"states"}},
      {"cruise item beyond its block", SimPackets::packet(0x1000405, words({0, 1, 0}) + hex("5108 0200 ff00 3000")), {"states"}},
      {"cruise record beyond its item",
       SimPackets::packet(0x1000405, words({0, 1, 0}) + hex("5108 0200 3c00 3000") + words({0, 0}) +
                                         QByteArray(40, '\0') + words({0, 99}) + QByteArray(4, '\0')),
       {"ptz 1 1", "states"}},
      {"video of another stream", SimIpCamera::video(patterned(10, 1), true, 1, 64, 32, 5, 1), {"states"}},
      {"first piece without its lead", piece(2, 1, QByteArray(4, '\0')) + piece(2, 2, key.mid(8)), {"states"}},
      {"a whole frame in one piece", piece(1, 1, key.mid(8)),
       {"video format 0 64x32", "video 0 len 50 ts 5 key true index 1 sum 0", "states"}},
  };
  for (const Case& c : cases) {
    for (bool trickle : {false, true}) {
      Fed<device::ServerIPcamera> fed;
      fed.feed(greeting64({{4, 2}, {8, 1200}}));
      const QByteArray all = c.bytes + good;
      trickle ? fed.trickle(all) : fed.feed(all);
      QStringList seen = fed.events.events;
      // As for the DVR2, the checksum is blanked so that the table need not state it.
      for (QString& line : seen) line.replace(QRegularExpression(" sum \\d+"), " sum 0");
      EXPECT_EQ(seen, c.events) << c.name << (trickle ? " (byte by byte)" : "");
      EXPECT_FALSE(fed.session->linkClosed()) << c.name;
    }
  }
}

TEST(IpCameraReceivePath, LostFramingAndAbsurdLengthsCloseTheLink) {
  // With a wrong flag the length behind it means nothing, so there is no way to find the next
  // packet. These cases end the session, unlike the malformed packets above, whose length still
  // tells where they stop.
  const Case cases[] = {
      {"wrong head flag", QByteArray("2222") + hex("10000000 01010001 00000000 00000000 00000000"), {"network error"}},
      {"absurd packet length", hex("31313131 f0ffff7f 01010001"), {"network error"}},
      {"absurd piece length", hex("31313131 ffffffff 00000000 01000000 00000000 01000000 f0ffffff 00000000"),
       {"network error"}},
  };
  for (const Case& c : cases) {
    Fed<device::ServerIPcamera> fed;
    fed.feed(greeting64({}) + c.bytes + SimIpCamera::state(0x1000B01, 2, 1));
    EXPECT_EQ(fed.events.events, c.events) << c.name;
    EXPECT_TRUE(fed.session->linkClosed()) << c.name;
  }
}

TEST(PcdvrReceivePath, MalformedRepliesAreDroppedAndParsingGoesOn) {
  const QByteArray good = sim::SimPcDvr::maskReply(5079, {1});
  // No greeting precedes these packets. A refusal reports the failed login but leaves the link
  // open, and a login record of three bytes is still accepted.
  const Case cases[] = {
      {"short mask reply", SimKwzb::packet(5064, QByteArray(20, '\1')), {"states"}},
      {"short login record", SimKwzb::packet(48, hex("00 00 00 01")), {"login ok", "states"}},
      {"refusal", SimKwzb::packet(58, hex("00")), {"login failed", "states"}},
      {"unknown and ignored replies", SimKwzb::packet(7, hex("00")) + SimKwzb::packet(5063, hex("00")), {"states"}},
      {"empty packet", SimKwzb::packet(5064), {"states"}},
  };
  for (const Case& c : cases) {
    for (bool trickle : {false, true}) {
      Fed<device::ServerPCDVR> fed;
      const QByteArray all = c.bytes + good;
      trickle ? fed.trickle(all) : fed.feed(all);
      EXPECT_EQ(fed.events.events, c.events) << c.name << (trickle ? " (byte by byte)" : "");
      EXPECT_FALSE(fed.session->linkClosed()) << c.name;
    }
  }
  Fed<device::ServerPCDVR> fed;
  // The third word is the length, 0x7FFFFFF0 here, in a head of 16 bytes. As in the other
  // families, the good packet behind it is not read.
  fed.feed(hex("4b575a42 30000000 f0ffff7f 00000000 00") + good);
  EXPECT_EQ(fed.events.events, QStringList{"network error"});
  EXPECT_TRUE(fed.session->linkClosed());
}

TEST(PcdvrReceivePath, FirstPacketAndLoginReplyInOneReadOrApart) {
  sim::SimPcDvr device;
  const QByteArray first = SimKwzb::packet(51, hex("01020304"));
  // The reply starts with one zero byte for success; the login record follows it.
  const QByteArray reply = SimKwzb::packet(48, QByteArray(1, '\0') + device.loginRecord());
  for (bool oneRead : {true, false}) {
    Fed<device::ServerPCDVR> fed;
    // Connecting arms the skipping of the device's first chunk; the
    // connection itself is never waited for.
    ASSERT_TRUE(fed.session->ConnectServer("127.0.0.1", 9, 9, "admin", "secret", true));
    if (oneRead) {
      // Only the first packet may be skipped, not the whole read; otherwise the login reply that
      // came with it would be lost.
      fed.feed(first + reply);
    } else {
      fed.feed(first);
      EXPECT_TRUE(fed.events.events.isEmpty());
      fed.feed(reply);
    }
    EXPECT_EQ(fed.events.events, QStringList{"login ok"}) << (oneRead ? "one read" : "apart");
    // Four channels show that the record itself was read, not just the success byte.
    EXPECT_EQ(fed.session->GetVideoChannelCount(), 4);
  }
}

TEST(PcdvrReceivePath, ShortLoginRecordReadsAsZeroFilled) {
  Fed<device::ServerPCDVR> fed;
  // Behind the success byte come eight bytes of record. The 01 turns talk on and 0x15 gives
  // version 21; everything beyond them reads as zero, hence no channels, no audio and an all-zero
  // MAC.
  fed.feed(SimKwzb::packet(48, hex("00 0000 01 00 15000000")));
  EXPECT_TRUE(fed.session->GetTalkEnable());
  EXPECT_EQ(fed.session->GetDeviceSoftwareVersion(), "21");
  EXPECT_EQ(fed.session->GetVideoChannelCount(), 0);
  EXPECT_FALSE(fed.session->GetAudioEnable());
  EXPECT_EQ(fed.session->GetDeviceMAC(), "00-00-00-00-00-00");
}

TEST(PcdvrDataLinkReceivePath, MediaPacketsOfEveryShape) {
  Fed<device::ServerPCDVR> parent;
  device::DateSocketOperation link;
  // The data link has no event receiver of its own: what it parses, and its errors too, reach the
  // recorder through the parent session, marked with the channel set here.
  link.setM_Parent(parent.session.get());
  link.SetChannelID(3);
  const auto feed = [&link](const QByteArray& bytes) {
    link.SocketEngine_ReceiveData(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<int>(bytes.size()));
  };
  // Takes off the 16-byte packet head and adds 8 bytes, to show that a format block longer than
  // needed is accepted.
  QByteArray longFormat = SimPcDvrDataPort::videoFormat(16, 8).mid(16) + QByteArray(8, '\x7f');
  // Of these nine packets three are reported: the long format, the audio and the last video. The
  // others are empty, too short for their type or of an unknown type.
  feed(SimKwzb::packet(1) + SimKwzb::packet(2, hex("01020304")) + SimKwzb::packet(3, QByteArray(39, '\0')) +
       SimKwzb::packet(3, longFormat) + SimKwzb::packet(4, QByteArray(16, '\0')) + SimKwzb::packet(5, QByteArray(17, '\0')) +
       SimPcDvrDataPort::audio(patterned(336 - 16, 1)) + SimPcDvrDataPort::video(false, QByteArray(), 77) +
       SimKwzb::packet(9, hex("00")));
  // A video without picture data still holds its 8-byte time stamp, so its length is 8 and its
  // checksum is taken over 77, which is 0x4d, as a little-endian number.
  EXPECT_EQ(parent.events.events,
            (QStringList{"video format 3 16x8", "audio 3 len 320 ts 0", QString("video 3 len 8 ts 77 key false index 0 sum %1").arg(qChecksum(QByteArray::fromHex("4d00000000000000")))}));
  // A length that can never fit closes the link and is reported once.
  feed(hex("4b575a42 01000000 f0ffff7f 00000000 00"));
  // A valid packet after the closing must be ignored, so the frame count below stays at 1.
  feed(SimPcDvrDataPort::video(true, patterned(10, 1), 1));
  EXPECT_EQ(parent.events.networkErrors, 1);
  EXPECT_EQ(parent.events.videoFrames.size(), 1u);
}

TEST(PcdvrDataLinkReceivePath, TimeStampIsTheLastEightBytes) {
  Fed<device::ServerPCDVR> parent;
  device::DateSocketOperation link;
  link.setM_Parent(parent.session.get());
  QByteArray payload = patterned(1000, 9);
  // 1016 is the 16-byte head plus the payload. The temporary packet lives until the call has
  // returned.
  link.SocketEngine_ReceiveData(reinterpret_cast<const uint8_t*>(SimKwzb::packet(1, payload).constData()), 1016);
  ASSERT_EQ(parent.events.videoFrames.size(), 1u);
  // The time stamp is read from bytes 992 to 999 but not cut off: the frame is delivered with all
  // 1000 bytes.
  EXPECT_EQ(parent.events.videoFrames[0], payload);
  EXPECT_TRUE(parent.events.events.at(0).contains(QString(" ts %1 ").arg(static_cast<int64_t>(SimBytes::get64(payload, 992)))));
}

TEST(PcdvrDataLinkReceivePath, BacklogBeyondItsBufferClosesTheLinkOnce) {
  Fed<device::ServerPCDVR> parent;
  device::DateSocketOperation links[2];
  for (auto& link : links) link.setM_Parent(parent.session.get());
  const auto feed = [](device::DateSocketOperation& link, const QByteArray& bytes) {
    link.SocketEngine_ReceiveData(reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<int>(bytes.size()));
  };
  // A packet that fits the buffer, of zeros (which read as empty packets
  // when taken from its middle), and a read that does not fit behind it.
  const QByteArray big = SimKwzb::packet(1, QByteArray(device::DataLinkBuffer::kCapacity - 16 - 10, '\0'));
  // The tail is 1499 blocks of 16 zeros. If the session dropped the backlog and parsed on, it
  // would read them as empty packets and then find the frame, which the last check would notice.
  const qsizetype split = big.size() - 16 * 1499;
  const QByteArray frame = SimPcDvrDataPort::video(true, patterned(100, 1), 1);
  for (auto& link : links) {
    feed(link, big.left(split));
    feed(link, big.mid(split) + frame);
    // Data arriving after the closing must cause neither a second error nor a frame.
    feed(link, frame);
    // The count is still 1 after the second link has overflowed as well: the parent reports a lost
    // connection once, however many of its links fail.
    EXPECT_EQ(parent.events.networkErrors, 1);
  }
  EXPECT_TRUE(parent.events.videoFrames.empty());
}

TEST(DataLinkBuffer, GrowsOnDemandAndRefusesABacklogThatCannotFit) {
  device::DataLinkBuffer buffer;
  const QByteArray chunk(1000, 'c');
  ASSERT_TRUE(buffer.append(reinterpret_cast<const uint8_t*>(chunk.constData()), 1000));
  // The buffer must not claim its full capacity for a small amount of data.
  EXPECT_LT(buffer.reserved(), size_t{100000});
  const QByteArray big(200000, 'b');
  for (int i = 0; i < 10; ++i) buffer.append(reinterpret_cast<const uint8_t*>(big.constData()), 200000);
  // The appends above are not checked one by one; the total shows that all ten were taken.
  EXPECT_EQ(buffer.size(), 1000u + 10 * 200000u);
  buffer.consume(1000);
  // After consume, data() starts at the first byte not yet parsed, here the first of the large
  // chunks.
  EXPECT_EQ(buffer.data()[0], 'b');
  // 2,001,000 unparsed and 200,000 more cannot fit: refused, nothing changed.
  EXPECT_TRUE(buffer.append(reinterpret_cast<const uint8_t*>(chunk.constData()), 1000));
  EXPECT_FALSE(buffer.append(reinterpret_cast<const uint8_t*>(big.constData()), 200000));
  // A refused append must leave the backlog whole, since part of a chunk would break the packet
  // order for the reader.
  EXPECT_EQ(buffer.size(), 2001000u);
  EXPECT_EQ(buffer.data()[0], 'b');
}
