// A device of any family that takes the link but never answers the login,
// or trickles its first answer a byte at a time, is given one watchdog
// period from the start of the connection in all: then the link is closed
// and reported lost. A device that answers keeps its link. The periods run
// on the test clock.
#include "FamilyTestSupport.h"
#include "LinkTestSupport.h"
#include "SimDvr2Recorder.h"
#include "SimIpCamera.h"
#include "SimPcDvr.h"
#include "SimRov3Recorder.h"
#include "device/ConnectAtom.h"
#include "device/LinkTimings.h"
#include "platform/ManualScheduler.h"

#include <gtest/gtest.h>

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
