// Closing a socket engine with a flush: everything queued, even behind a
// peer that has stopped reading, arrives before the end of the stream.
#include "LinkTestSupport.h"
#include "SimDeviceServer.h"
#include "device/SocketEngine.h"
#include "device/SocketEngineProtocol.h"

#include <gtest/gtest.h>

#include <QPointer>

using linktest::spinUntil;

namespace {
// Records the outcome of the connection attempt; the test needs no other callback of the engine.
class Connected : public device::SOCKET_ENGINE_PROTOCOL {
 public:
  bool up = false;
  int failures = 0;
  void SocketEngine_ConnectOK() override { up = true; }
  void SocketEngine_ConnectFailed(int) override { ++failures; }
};
}  // namespace

TEST(EngineFlushClose, QueuedBytesArriveBeforeTheEndOfStream) {
  sim::SimDeviceServer device;
  ASSERT_NE(device.listen(), 0);
  bool gone = false;
  QObject::connect(&device, &sim::SimDeviceServer::clientGone, [&] { gone = true; });
  Connected delegate;
  // The engine is not deleted by the test. It goes away by itself after the flush, and the
  // QPointer then turns null, which is checked at the end.
  QPointer<device::SocketEngine> engine = new device::SocketEngine;
  engine->setDelegate(&delegate);
  ASSERT_TRUE(engine->ConnectServer("127.0.0.1", device.port()));
  ASSERT_TRUE(spinUntil([&] { return delegate.up && device.hasClient(); }));
  device.setReading(false);
  QByteArray expected;
  // Queues 4,000,000 bytes while the peer is not reading. The letter changes with each packet, so
  // a lost or swapped packet shows in the comparison.
  for (int i = 0; i < 40; ++i) {
    const QByteArray packet(100000, static_cast<char>('a' + i % 26));
    expected += packet;
    engine->SendData(packet);
  }
  engine->DisConnectAfterFlush();
  // Gives the engine time to close too early, before the peer reads again.
  linktest::spinFor(50);
  device.setReading(true);
  ASSERT_TRUE(spinUntil([&] { return gone; }, 10000));
  EXPECT_EQ(device.received().size(), expected.size());
  EXPECT_EQ(device.received(), expected);
  // The deletion may be posted after the peer has seen the end of the stream, so the flush is
  // repeated until it takes effect.
  ASSERT_TRUE(spinUntil([&] {
    linktest::flushDeferredDeletes();
    return engine.isNull();
  }));
  EXPECT_EQ(delegate.failures, 0);
}

TEST(EngineFlushClose, AnEngineNotConnectedClosesAtOnce) {
  QPointer<device::SocketEngine> engine = new device::SocketEngine;
  ASSERT_TRUE(engine->ConnectServer("127.0.0.1", 9));
  // No event loop has run since ConnectServer, so the engine is still connecting. There is nothing
  // to flush, and a single round of deferred deletes must be enough.
  engine->DisConnectAfterFlush();
  linktest::flushDeferredDeletes();
  EXPECT_TRUE(engine.isNull());
}
