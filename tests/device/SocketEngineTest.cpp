// The socket engine over loopback against a plain simulated peer.
#include "LinkTestSupport.h"
#include "SimDeviceServer.h"
#include "device/LinkTimings.h"
#include "device/SocketEngine.h"
#include "device/SocketEngineProtocol.h"

#include <gtest/gtest.h>

#include <algorithm>

using linktest::spinFor;
using linktest::spinUntil;

namespace {

// Keeps connects and failures in one list, so a test can check their order as well as their
// number. Received bytes are appended, because a stream may hand over one message in several
// pieces.
class EngineEvents : public device::SOCKET_ENGINE_PROTOCOL {
 public:
  QStringList events;
  QByteArray received;
  // The last total of queued bytes the engine said went to the system.
  int64_t sent = 0;
  void SocketEngine_ConnectOK() override { events << "connected"; }
  // Assigned, not added: the argument is a running total, and summing it would count earlier bytes
  // again.
  void SocketEngine_DataSent(int64_t total) override { sent = total; }
  void SocketEngine_ConnectFailed(int code) override { events << QString("failed %1").arg(code); }
  void SocketEngine_ReceiveData(const uint8_t* data, int length) override {
    received += linktest::bytes(data, length);
  }
};

class SocketEngineTest : public ::testing::Test {
 protected:
  // The delegate is set before a test can connect, so the first callback already reaches the
  // recorder.
  void SetUp() override {
    ASSERT_NE(peer.listen(), 0);
    engine.setDelegate(&events);
  }
  // Disconnects while the recorder still exists, then runs the pending deferred deletes so that
  // none is left over for the next test.
  void TearDown() override {
    engine.DisConnectServer();
    linktest::flushDeferredDeletes();
  }
  // Waits for both ends, since the engine may report its connect before the peer has accepted.
  // Tests that then call send or setReading on the peer rely on its client being there.
  void connectEngine() {
    ASSERT_TRUE(engine.ConnectServer("127.0.0.1", peer.port()));
    ASSERT_TRUE(spinUntil([&] { return events.events.contains("connected") && peer.hasClient(); }));
  }

  // Members are destroyed in reverse order: the engine goes before the recorder it points to, and
  // the state guard goes last.
  ProcessStateGuard state{linktest::kLinkState};
  sim::SimDeviceServer peer;
  EngineEvents events;
  device::SocketEngine engine;
};

}  // namespace

TEST_F(SocketEngineTest, PacketsQueuedBeforeTheLinkIsUpGoOutTogetherAfterConnectOK) {
  ASSERT_TRUE(engine.ConnectServer("127.0.0.1", peer.port()));
  engine.SendData(QByteArray("one,"));
  engine.SendData(QByteArray("two,"));
  engine.SendData(QByteArray("three"));
  // The event loop has not run since ConnectServer, so all three packets must still be waiting.
  EXPECT_EQ(engine.writeCount(), 0);
  ASSERT_TRUE(spinUntil([&] { return peer.received().size() == 13; }));
  EXPECT_EQ(peer.received(), QByteArray("one,two,three"));
  // One write for three packets shows that they were gathered: 4 + 4 + 5 = 13 bytes.
  EXPECT_EQ(engine.writeCount(), 1);
  EXPECT_EQ(events.events, QStringList{"connected"});
  EXPECT_TRUE(engine.GetConnectState());
}

TEST_F(SocketEngineTest, HeartPacketWaitsBehindTheQueueAndOnlyTheNewerUnsentOneGoesOut) {
  device::LinkTimings::setSendQueueLimitBytes(64 * 1024 * 1024);  // the backlog is the point here
  connectEngine();
  peer.setReading(false);
  QByteArray sent;
  const int packetSize = 1024 * 1024;
  for (int i = 0; i < 24; ++i) {
    // Each packet has its own letter, from 'a' to 'x', so a lost or swapped packet breaks the
    // startsWith check below.
    const QByteArray packet(packetSize, static_cast<char>('a' + i));
    sent += packet;
    engine.SendData(packet);
  }
  spinFor(300);
  ASSERT_LT(peer.received().size(), sent.size()) << "the peer's backlog did not build up";
  engine.SendHeartData(QByteArray("HEART-OLD"));
  // Gives the first heart packet a chance to leave. It must not, as the queue ahead of it is still
  // blocked, and so the second one can replace it.
  spinFor(50);
  engine.SendHeartData(QByteArray("HEART-NEW"));
  peer.setReading(true);
  ASSERT_TRUE(spinUntil([&] { return peer.received().size() >= sent.size() + 9; }, 20000));
  // The wait above ends as soon as enough bytes are there. This pause lets surplus bytes, such as
  // a second heart packet, show up in the exact size check.
  spinFor(50);
  EXPECT_EQ(peer.received().size(), sent.size() + 9);
  EXPECT_TRUE(peer.received().startsWith(sent));
  EXPECT_TRUE(peer.received().endsWith("HEART-NEW"));
  EXPECT_FALSE(peer.received().contains("HEART-OLD"));
}

TEST_F(SocketEngineTest, TellsOfQueuedBytesOnlyOnceTheSystemTookThem) {
  device::LinkTimings::setSendQueueLimitBytes(64 * 1024 * 1024);
  connectEngine();
  engine.SendData(QByteArray("login"));
  ASSERT_TRUE(spinUntil([&] { return events.sent == 5; }));
  peer.setReading(false);
  for (int i = 0; i < 24; ++i) engine.SendData(QByteArray(1024 * 1024, 'x'));
  spinFor(300);
  // queuedTotal() counts what was ever queued, not what is still waiting: the 5 bytes of the login
  // have gone but stay in the sum.
  EXPECT_EQ(engine.queuedTotal(), 5 + 24 * 1024 * 1024);
  EXPECT_LT(events.sent, engine.queuedTotal()) << "bytes a peer that does not read holds back have not gone";
  peer.setReading(true);
  ASSERT_TRUE(spinUntil([&] { return events.sent == engine.queuedTotal(); }, 20000));
  engine.SendHeartData(QByteArray("HEART"));
  ASSERT_TRUE(spinUntil([&] { return peer.received().endsWith("HEART"); }, 20000));
  EXPECT_EQ(events.sent, engine.queuedTotal()) << "the heart buffer's bytes are not counted";
}

TEST_F(SocketEngineTest, PacketLargerThanTheGatherBufferGoesOutOnItsOwnInOrder) {
  connectEngine();
  peer.setReading(false);
  engine.SendData(QByteArray(10, 'x'));  // taken at once
  // 5000 bytes over the limit, so this packet cannot share a gathered write with its small
  // neighbours, yet must stay between them.
  const QByteArray big(device::SocketEngine::kGatherLimit + 5000, 'B');
  engine.SendData(big);
  engine.SendData(QByteArray("tail"));
  peer.setReading(true);
  ASSERT_TRUE(spinUntil([&] { return peer.received().size() == 10 + big.size() + 4; }, 10000));
  EXPECT_EQ(peer.received(), QByteArray(10, 'x') + big + "tail");
}

TEST_F(SocketEngineTest, EndOfStreamReportsCodeZeroAndClosesTheEngine) {
  connectEngine();
  peer.send("hello");
  ASSERT_TRUE(spinUntil([&] { return events.received == "hello"; }));
  peer.closeClient();
  ASSERT_TRUE(spinUntil([&] { return events.events.size() == 2; }));
  // Code 0 marks an orderly end by the peer; the refused connect below must give another code.
  EXPECT_EQ(events.events, (QStringList{"connected", "failed 0"}));
  EXPECT_FALSE(engine.GetConnectState());
}

TEST_F(SocketEngineTest, RefusedConnectReportsAFailureAndBadPortsAreRejected) {
  // Both ports lie outside 1 to 65535. Cut to 16 bits, 70000 would become 4464, a valid port. The
  // rejection comes through the return value alone, which the single event counted below confirms.
  EXPECT_FALSE(engine.ConnectServer("127.0.0.1", 0));
  EXPECT_FALSE(engine.ConnectServer("127.0.0.1", 70000));
  // Starting the attempt succeeds; the refusal arrives later through the delegate.
  ASSERT_TRUE(engine.ConnectServer("127.0.0.1", 1));
  ASSERT_TRUE(spinUntil([&] { return !events.events.isEmpty(); }));
  ASSERT_EQ(events.events.size(), 1);
  EXPECT_TRUE(events.events[0].startsWith("failed "));
  EXPECT_NE(events.events[0], "failed 0");
}

TEST_F(SocketEngineTest, NothingIsHandledOrSentAfterWaitHandleOver) {
  connectEngine();
  engine.waitHandleOver();
  peer.send("ignored");
  engine.SendData(QByteArray("not sent"));
  engine.SendHeartData(QByteArray("nor this"));
  spinFor(100);
  EXPECT_TRUE(events.received.isEmpty());
  EXPECT_TRUE(peer.received().isEmpty());
  // Even the end of the stream must go unreported now, so the list keeps just its first entry.
  peer.closeClient();
  spinFor(50);
  EXPECT_EQ(events.events, QStringList{"connected"});
}

TEST_F(SocketEngineTest, PeerThatStopsReadingFailsTheLinkOnceWhenTheQueuePassesItsLimit) {
  EXPECT_EQ(device::LinkTimings::sendQueueLimitBytes(), 8 * 1024 * 1024);
  connectEngine();
  peer.setReading(false);
  const QByteArray packet(64 * 1024, 'q');
  qint64 sent = 0;
  qint64 mostQueued = 0;
  // Runs until a second event joins "connected". The 512 MiB bound ends the loop if the failure
  // never comes.
  while (events.events.size() == 1 && sent < qint64{512} * 1024 * 1024) {
    engine.SendData(packet);
    sent += packet.size();
    mostQueued = std::max(mostQueued, engine.queuedBytes());
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(events.events, (QStringList{"connected", QString("failed %1").arg(device::SocketEngine::kSendQueueFull)}));
  EXPECT_LE(mostQueued, device::LinkTimings::sendQueueLimitBytes());
  // The queue must fill up to less than one packet below the limit: 8388608 - 65536 = 8323072
  // bytes. A link failed earlier than that would not pass.
  EXPECT_GT(mostQueued, device::LinkTimings::sendQueueLimitBytes() - packet.size());
  EXPECT_FALSE(engine.GetConnectState());
  EXPECT_EQ(engine.queuedBytes(), 0);
  // Sending on the failed link must neither queue anything that matters nor report the failure
  // again.
  engine.SendData(packet);
  spinFor(100);
  EXPECT_EQ(events.events.size(), 2);
  // Once it reads again the peer loses its client, so the engine has closed the connection and not
  // merely marked itself as down.
  peer.setReading(true);
  EXPECT_TRUE(spinUntil([&] { return !peer.hasClient(); }));
}
