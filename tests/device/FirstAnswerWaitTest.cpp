// A device of any family that takes the link but never answers the login,
// or trickles its first answer a byte at a time, is given one watchdog
// period of its own time in all: then the link is closed and reported lost.
// A device that answers keeps its link. The client's own delays, before it
// has seen the connect complete and written the login, are not the device's.
// The periods run on the test clock.
#include "FamilyTestSupport.h"
#include "LinkTestSupport.h"
#include "SimDvr2Recorder.h"
#include "SimIpCamera.h"
#include "SimPcDvr.h"
#include "SimRov3Recorder.h"
#include "device/ConnectAtom.h"
#include "device/Family.h"
#include "device/LinkTimings.h"
#include "device/ServerBase.h"
#include "device/SessionFactory.h"
#include "platform/ManualScheduler.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using linktest::spinFor;
using linktest::spinUntil;

namespace {

using Answering = sim::SimDeviceServer::Answering;

struct AnsweringCase {
  const char* name;
  Answering answering;
  // The link is closed and reported lost at the end of the period.
  bool lost;
};

const AnsweringCase kAnsweringCases[] = {
    {"silent after taking the link", Answering::Silent, true},
    {"a byte every 20 ms", Answering::Trickle, true},
    {"answering at once", Answering::Normal, false},
};

template <typename Sim>
class FirstAnswerWait : public ::testing::Test {
 protected:
  ProcessStateGuard state{{.root = QString(), .manualClock = true, .recordAlerts = false}};
  platform::ManualScheduler& clock = state.clock();
};

// A port on 127.0.0.1 whose backlog is full (one connection waiting, none
// ever taken): the system drops a further connect's request, so that connect
// stays unfinished, as to a device that does not answer.
class FullListener {
 public:
  FullListener() {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listener < 0 || ::bind(m_listener, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
        ::listen(m_listener, 0) != 0 || ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &size) != 0)
      return;
    m_waiting = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_waiting >= 0 && ::connect(m_waiting, reinterpret_cast<sockaddr*>(&address), size) == 0)
      m_port = ntohs(address.sin_port);
  }
  ~FullListener() {
    if (m_waiting >= 0) ::close(m_waiting);
    if (m_listener >= 0) ::close(m_listener);
  }
  int port() const { return m_port; }

 private:
  int m_listener = -1;
  int m_waiting = -1;
  int m_port = 0;
};

using FamilySims = ::testing::Types<sim::SimRov3Recorder, sim::SimDvr2Recorder, sim::SimIpCamera, sim::SimPcDvr>;
TYPED_TEST_SUITE(FirstAnswerWait, FamilySims);

}  // namespace

TYPED_TEST(FirstAnswerWait, EndsAfterOneWatchdogPeriodAsALostLink) {
  const int period = device::LinkTimings::watchdogMs();
  for (const AnsweringCase& c : kAnsweringCases) {
    SCOPED_TRACE(c.name);
    TypeParam sim;
    ASSERT_TRUE(sim.start());
    sim.setAnswering(c.answering, 20);
    linktest::AtomRecorder events;
    device::ConnectAtom atom("device");
    atom.setM_pDelegate(&events);
    const int64_t started = this->clock.now();
    ASSERT_TRUE(atom.ConnectServer("127.0.0.1", sim.httpPort(), "admin", "secret"));
    ASSERT_TRUE(spinUntil([&] { return sim.hasClient(); }));
    // The device accepting the link can be served before the client sees
    // its connect complete and writes the login: the period starts then.
    if (c.lost) {
      ASSERT_TRUE(spinUntil([&] { return atom.m_Camera() && atom.m_Camera()->awaitsFirstAnswer(); }));
    }
    if (c.answering == Answering::Trickle) {
      ASSERT_TRUE(spinUntil([&] { return sim.sentCount() >= 3; })) << "the first answer is trickling";
    }
    if (c.answering == Answering::Normal) {
      ASSERT_TRUE(spinUntil([&] { return events.codes.contains(2); }));
    }
    // The discovery's own wait ran on the same clock and never fell due.
    this->clock.advance(started + period - 1 - this->clock.now());
    spinFor(30);
    EXPECT_FALSE(events.codes.contains(5)) << "not before the period is over";
    this->clock.advance(1);
    if (c.lost) {
      EXPECT_EQ(events.codes, QList<int>{5});
      EXPECT_TRUE(spinUntil([&] { return !sim.hasClient(); })) << "the client closed the link";
    } else {
      // A further period with the loop running: the heartbeats are answered.
      for (int64_t run = 0; run < period; run += device::LinkTimings::heartbeatMs()) {
        this->clock.advance(device::LinkTimings::heartbeatMs());
        spinFor(30);
      }
      EXPECT_EQ(events.codes, QList<int>{2});
      EXPECT_TRUE(sim.hasClient());
    }
    atom.DisConnectServer();
    linktest::flushDeferredDeletes();
  }
}

TYPED_TEST(FirstAnswerWait, CountsNoneOfTheClientsOwnDelay) {
  // The client is held up for nearly a period right after it started the
  // connect (a busy machine): it has seen no connect complete and written no
  // login. The device still has a whole period of its own after that.
  const int period = device::LinkTimings::watchdogMs();
  for (const Answering answering : {Answering::Normal, Answering::Silent}) {
    SCOPED_TRACE(answering == Answering::Normal ? "answering at once" : "silent after taking the link");
    TypeParam sim;
    ASSERT_TRUE(sim.start());
    sim.setAnswering(answering);
    linktest::SessionRecorder events;
    std::unique_ptr<device::ServerBase> session = familytest::connectSession(sim, events);
    this->clock.advance(period - 1);
    EXPECT_EQ(events.networkErrors, 0) << "nothing had reached the device";
    ASSERT_TRUE(spinUntil([&] { return sim.hasClient(); }));
    if (answering == Answering::Normal) {
      EXPECT_TRUE(spinUntil([&] { return events.events.contains("login ok"); })) << events.events.join(", ").toStdString();
      EXPECT_EQ(events.networkErrors, 0);
    } else {
      // The link is up and the login written, where the family sends it unasked.
      ASSERT_TRUE(spinUntil([&] { return session->awaitsFirstAnswer(); }));
      this->clock.advance(period - 1);
      spinFor(30);
      EXPECT_EQ(events.networkErrors, 0) << "not before a period of the device's own time";
      this->clock.advance(1);
      EXPECT_EQ(events.networkErrors, 1);
      EXPECT_TRUE(spinUntil([&] { return !sim.hasClient(); })) << "the client closed the link";
    }
    session->setDelegate(nullptr);
    session.reset();
    linktest::flushDeferredDeletes();
  }
}

TEST(ConnectWait, AConnectTheDeviceNeverTakesEndsAfterOneWatchdogPeriod) {
  ProcessStateGuard state{{.root = QString(), .manualClock = true, .recordAlerts = false}};
  const int period = device::LinkTimings::watchdogMs();
  FullListener device;
  ASSERT_NE(device.port(), 0);
  linktest::SessionRecorder events;
  std::unique_ptr<device::ServerBase> session(device::SessionFactory::create(device::Family::kRov3));
  session->setDelegate(&events);
  ASSERT_TRUE(session->ConnectServer("127.0.0.1", device.port(), 0, "admin", "secret", false));
  spinFor(50);
  state.clock().advance(period - 1);
  EXPECT_EQ(events.networkErrors, 0);
  state.clock().advance(1);
  EXPECT_EQ(events.networkErrors, 1) << "the link was given up";
  state.clock().advance(2 * period);
  EXPECT_EQ(events.networkErrors, 1) << "and told once";
  session->setDelegate(nullptr);
  session.reset();
  linktest::flushDeferredDeletes();
}
