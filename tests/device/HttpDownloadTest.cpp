// Port discovery against simulated web ports: every discovery shares one
// network manager, so the client holds one network thread whatever the count
// of devices; a discovery deleted with its request under way ends that
// request and reports nothing; a reply that stalls, floods or trickles ends
// the request as failed, within its time-out as a whole, and is not read; a
// time-out that falls due while the client itself was held up gives the
// device its whole time again from the resume.
#include "LinkTestSupport.h"
#include "SimHttpResponder.h"
#include "device/HttpDownload.h"
#include "device/HttpDownloadProtocol.h"
#include "device/LinkTimings.h"
#include "platform/ManualScheduler.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using linktest::spinFor;
using linktest::spinUntil;

namespace {

// The name Qt gives the thread that runs a network manager's HTTP, as the
// system shows it (cut to 15 characters).
constexpr char kNetworkThread[] = "QNetworkAccessM";

int threadsNamed(const QByteArray& name) {
  int count = 0;
  const QDir tasks(QStringLiteral("/proc/self/task"));
  for (const QString& task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
    QFile comm(tasks.filePath(task + QStringLiteral("/comm")));
    if (comm.open(QIODevice::ReadOnly) && comm.readAll().trimmed() == name) ++count;
  }
  return count;
}

struct DownloadEvents : device::HTTP_DOWNLOAD_PROTOCOL {
  int failed = 0;
  int succeeded = 0;
  int serverType = 0;
  void Download_Failed() override { ++failed; }
  void Download_Succeed(int, int, int type) override {
    ++succeeded;
    serverType = type;
  }
  int reports() const { return failed + succeeded; }
};

// One simulated device's web port and the client's discovery of it.
struct Discovery {
  sim::SimHttpResponder web;
  DownloadEvents events;
  std::unique_ptr<device::HttpDownload> download = std::make_unique<device::HttpDownload>();
  explicit Discovery(sim::SimHttpResponder::Mode mode) {
    web.setMode(mode);
    web.setBody("DataPort=9000\nCmdPort=9001\nServerType=6\n");
    download->setDelegate(&events);
  }
  bool start() { return web.listen() != 0 && download->Download(QStringLiteral("127.0.0.1"), web.port()); }
};

class HttpDownloadTest : public ::testing::Test {
 protected:
  ProcessStateGuard state{linktest::kLinkState};
};

TEST_F(HttpDownloadTest, DiscoveriesOfManyDevicesHoldOneNetworkThread) {
  for (int devices : {1, 4, 16}) {
    std::vector<std::unique_ptr<Discovery>> discoveries;
    for (int i = 0; i < devices; ++i) {
      discoveries.push_back(std::make_unique<Discovery>(sim::SimHttpResponder::Mode::Answer));
      ASSERT_TRUE(discoveries.back()->start()) << devices;
    }
    ASSERT_TRUE(spinUntil([&] {
      for (const auto& d : discoveries)
        if (d->events.succeeded != 1) return false;
      return true;
    })) << devices;
    // The discoveries live on, as each device's connection keeps its own.
    EXPECT_EQ(threadsNamed(kNetworkThread), 1) << devices << " devices";
  }
}

TEST_F(HttpDownloadTest, DeletedWithItsRequestUnderWayItEndsTheRequestAndReportsNothing) {
  // Far longer than the test waits: only the abort ends the request.
  device::LinkTimings::setDiscoveryTimeoutMs(60000);
  Discovery silent(sim::SimHttpResponder::Mode::Silent);
  ASSERT_TRUE(silent.start());
  ASSERT_TRUE(spinUntil([&] { return silent.web.requestCount() == 1; }));
  silent.download.reset();
  ASSERT_TRUE(spinUntil([&] { return silent.web.closedCount() == 1; })) << "the request is aborted";
  spinFor(200);
  linktest::flushDeferredDeletes();
  EXPECT_EQ(silent.events.reports(), 0);

  // The shared manager serves the next discovery as before.
  Discovery next(sim::SimHttpResponder::Mode::Answer);
  ASSERT_TRUE(next.start());
  ASSERT_TRUE(spinUntil([&] { return next.events.reports() == 1; }));
  EXPECT_EQ(next.events.succeeded, 1);
}

}  // namespace

namespace {

struct HostileReply {
  const char* name;
  sim::SimHttpResponder::Mode mode;
  // Ended by the request's time-out rather than by its size.
  bool endsAtTheDeadline;
};

const HostileReply kHostileReplies[] = {
    {"headers, half the body, then a stall", sim::SimHttpResponder::Mode::StallBody, true},
    {"a body of 50 MB declared", sim::SimHttpResponder::Mode::Flood, false},
    {"a body without end, undeclared", sim::SimHttpResponder::Mode::FloodUnsized, false},
    {"the body a byte every 20 ms", sim::SimHttpResponder::Mode::Trickle, true},
};

}  // namespace

TEST(HttpDownloadHostile, AReplyThatStallsFloodsOrTricklesFailsAndIsNotRead) {
  ProcessStateGuard state({.root = QString(), .manualClock = true, .recordAlerts = false});
  const int timeout = device::LinkTimings::discoveryTimeoutMs();
  for (const HostileReply& c : kHostileReplies) {
    SCOPED_TRACE(c.name);
    Discovery hostile(c.mode);
    hostile.web.setTrickleMs(20);
    ASSERT_TRUE(hostile.start());
    ASSERT_TRUE(spinUntil([&] { return hostile.web.bodyBytesSent() >= 3; })) << "the reply is under way";
    if (c.endsAtTheDeadline) {
      state.clock().advance(timeout - 1);
      spinFor(30);
      EXPECT_EQ(hostile.events.reports(), 0) << "not before its time-out";
      state.clock().advance(1);
    }
    ASSERT_TRUE(spinUntil([&] { return hostile.events.reports() == 1; }));
    EXPECT_EQ(hostile.events.failed, 1);
    EXPECT_TRUE(spinUntil([&] { return hostile.web.closedCount() == 1; })) << "the client ended the request";
    spinFor(50);
    EXPECT_EQ(hostile.events.reports(), 1);
  }
}

TEST(HttpDownloadWhole, AWholeAnswerIsReadWhateverItsStatus) {
  ProcessStateGuard state({.root = QString(), .manualClock = true, .recordAlerts = false});
  for (const QByteArray& status : {QByteArray("200 OK"), QByteArray("404 Not Found"), QByteArray("400 Bad Request"),
                                  QByteArray("500 Internal Server Error")}) {
    SCOPED_TRACE(status.toStdString());
    Discovery answered(sim::SimHttpResponder::Mode::Answer);
    answered.web.setStatus(status);
    ASSERT_TRUE(answered.start());
    ASSERT_TRUE(spinUntil([&] { return answered.events.reports() == 1; }));
    EXPECT_EQ(answered.events.succeeded, 1);
    EXPECT_EQ(answered.events.serverType, 6);
  }
}

// The client held up outright (stopped, suspended) while a discovery is
// under way: the test clock moves on while the event loop does not run, and
// the deadline falls due late, before anything the network thread has for
// the client is delivered.
class HttpDownloadPaused : public ::testing::Test {
 protected:
  ProcessStateGuard state{{.root = QString(), .manualClock = true, .recordAlerts = false}};
  const int timeout = device::LinkTimings::discoveryTimeoutMs();
};

TEST_F(HttpDownloadPaused, AReplyThatCameWhileTheClientWasHeldUpIsRead) {
  Discovery late(sim::SimHttpResponder::Mode::Held);
  ASSERT_TRUE(late.start());
  ASSERT_TRUE(spinUntil([&] { return late.web.requestCount() == 1; }));
  state.clock().stall(4 * timeout);
  // The device answers while the client is stopped.
  late.web.answerHeld();
  state.clock().advance(0);
  EXPECT_EQ(late.events.failed, 0) << "the device answered in time";
  ASSERT_TRUE(spinUntil([&] { return late.events.reports() == 1; }));
  EXPECT_EQ(late.events.succeeded, 1);
  EXPECT_EQ(late.events.serverType, 6);
}

TEST_F(HttpDownloadPaused, APortThatNeverAnswersIsGivenUpADeadlineAfterTheResume) {
  Discovery silent(sim::SimHttpResponder::Mode::Silent);
  ASSERT_TRUE(silent.start());
  ASSERT_TRUE(spinUntil([&] { return silent.web.requestCount() == 1; }));
  state.clock().stall(4 * timeout);
  state.clock().advance(0);
  spinFor(30);
  state.clock().advance(timeout - 1);
  spinFor(30);
  EXPECT_EQ(silent.events.reports(), 0) << "a whole deadline from the resume";
  state.clock().advance(1);
  ASSERT_TRUE(spinUntil([&] { return silent.events.reports() == 1; }));
  EXPECT_EQ(silent.events.failed, 1);
  EXPECT_TRUE(spinUntil([&] { return silent.web.closedCount() == 1; })) << "the client ended the request";
}
