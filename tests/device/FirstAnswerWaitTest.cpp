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

// The session of the simulator's family, connected to it straight away (no
// discovery), so that nothing of the connection has run yet when it returns.
template <typename Sim>
std::unique_ptr<device::ServerBase> connectSession(Sim& sim, linktest::SessionRecorder& events) {
  int type = device::Family::kRov3, dataPort = sim.port(), cmdPort = 0;
  if constexpr (std::is_same_v<Sim, sim::SimDvr2Recorder>) type = device::Family::kDvr2;
  if constexpr (std::is_same_v<Sim, sim::SimIpCamera>) type = device::Family::kIpCamera;
  if constexpr (std::is_same_v<Sim, sim::SimPcDvr>) {
    type = device::Family::kPcDvr;
    dataPort = sim.dataPort();
    cmdPort = sim.port();
  }
  std::unique_ptr<device::ServerBase> session(device::SessionFactory::create(type));
  session->setDelegate(&events);
  const bool started = session->ConnectServer("127.0.0.1", dataPort, cmdPort, "admin", "secret",
                                              type == device::Family::kPcDvr);
  EXPECT_TRUE(started);
  return session;
}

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
      this->clock.advance(period);
      spinFor(30);
      EXPECT_EQ(events.codes, QList<int>{2});
      EXPECT_TRUE(sim.hasClient());
    }
    atom.DisConnectServer();
    linktest::flushDeferredDeletes();
  }
}

TYPED_TEST(FirstAnswerWait, CountsNoneOfTheClientsOwnDelay) {
  // The client is held up for two whole periods right after it started the
  // connect (a busy machine): it has seen no connect complete and written no
  // login. Only the device's time counts after that.
  const int period = device::LinkTimings::watchdogMs();
  for (const Answering answering : {Answering::Normal, Answering::Silent}) {
    SCOPED_TRACE(answering == Answering::Normal ? "answering at once" : "silent after taking the link");
    TypeParam sim;
    ASSERT_TRUE(sim.start());
    sim.setAnswering(answering);
    linktest::SessionRecorder events;
    std::unique_ptr<device::ServerBase> session = connectSession(sim, events);
    this->clock.advance(2 * period);
    EXPECT_EQ(events.networkErrors, 0) << "nothing had reached the device";
    ASSERT_TRUE(spinUntil([&] { return sim.hasClient(); }));
    if (answering == Answering::Normal) {
      EXPECT_TRUE(spinUntil([&] { return events.events.contains("login ok"); })) << events.events.join(", ").toStdString();
      EXPECT_EQ(events.networkErrors, 0);
    } else {
      spinFor(30);  // the link is up and the login written, where the family sends it unasked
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
