// The client held up outright (stopped, suspended, a paused machine) while
// its devices go on: the test clock moves on while the event loop does not
// run. What a device did meanwhile is not held against it, and the time the
// client could neither send nor read is not the device's silence; a device
// that really says nothing is still found a period after the client is back.
#include "FamilyTestSupport.h"
#include "LinkTestSupport.h"
#include "../platform/LogCapture.h"
#include "device/AcknowledgedRequests.h"
#include "device/LinkTimings.h"
#include "device/ServerBase.h"
#include "platform/ManualScheduler.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <type_traits>

using linktest::spinFor;
using linktest::spinUntil;

namespace {

using Answering = sim::SimDeviceServer::Answering;

template <typename Sim>
class PausedClient : public ::testing::Test {
 protected:
  void TearDown() override {
    if (session) session->setDelegate(nullptr);
    session.reset();
    linktest::flushDeferredDeletes();
  }
  // Connects and waits for the login taken.
  void logIn() {
    ASSERT_TRUE(sim.start());
    session = familytest::connectSession(sim, events);
    ASSERT_TRUE(spinUntil([&] { return events.events.contains("login ok"); })) << events.events.join(", ").toStdString();
  }
  int heartbeatsReceived() const { return int(sim.received().count(sim::SimPackets::heartbeat())); }
  // Moves the clock on a heartbeat at a time, the loop running between.
  void runFor(int64_t ms) {
    for (int64_t done = 0; done < ms;) {
      const int64_t step = std::min<int64_t>(ms - done, device::LinkTimings::heartbeatMs());
      clock.advance(step);
      spinFor(30);
      done += step;
    }
  }

  ProcessStateGuard state{{.root = QString(), .manualClock = true, .recordAlerts = false}};
  platform::ManualScheduler& clock = state.clock();
  const int period = device::LinkTimings::watchdogMs();
  const int heartbeat = device::LinkTimings::heartbeatMs();
  Sim sim;
  linktest::SessionRecorder events;
  std::unique_ptr<device::ServerBase> session;
  // The families whose sessions send heartbeats, and the one whose link has
  // a receive watchdog.
  static constexpr bool kBeats = !std::is_same_v<Sim, sim::SimPcDvr>;
  static constexpr bool kWatched = std::is_same_v<Sim, sim::SimRov3Recorder>;
};

using PausedFamilies = ::testing::Types<sim::SimRov3Recorder, sim::SimDvr2Recorder, sim::SimIpCamera, sim::SimPcDvr>;
TYPED_TEST_SUITE(PausedClient, PausedFamilies);

}  // namespace

TYPED_TEST(PausedClient, ALinkTheDeviceTookDuringThePauseIsKept) {
  ASSERT_TRUE(this->sim.start());
  this->session = familytest::connectSession(this->sim, this->events);
  // The connect starts (what was posted runs, no socket is served), the
  // system completes it while the client's loop does not run, and the client
  // comes back only after a whole watchdog period: the connect's wait may
  // fall due before its notice is delivered.
  QCoreApplication::sendPostedEvents();
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  this->clock.stall(this->period + 5000);
  this->clock.advance(0);
  EXPECT_EQ(this->events.networkErrors, 0) << "the device had taken the link";
  EXPECT_TRUE(spinUntil([&] { return this->events.events.contains("login ok"); }))
      << this->events.events.join(", ").toStdString();
  EXPECT_EQ(this->events.networkErrors, 0);
}

TYPED_TEST(PausedClient, AnIdleLinkOutlivesThePauseAndASilentDeviceIsFoundAPeriodAfterIt) {
  this->logIn();
  if (this->HasFatalFailure()) return;
  // A whole watchdog period of heartbeats answered, then the client stops
  // right after the watchdog's tick, its next heartbeat not yet sent.
  this->runFor(this->period - this->heartbeat);
  this->clock.advance(this->heartbeat);
  const int sentBefore = this->heartbeatsReceived();
  this->clock.stall(this->period + 5000);
  this->clock.advance(0);
  EXPECT_EQ(this->events.networkErrors, 0) << "the client sent nothing and read nothing while it was stopped";
  if (this->kBeats) {
    // The one handed over before the stop, and one at once.
    EXPECT_TRUE(spinUntil([&] { return this->heartbeatsReceived() >= sentBefore + 2; })) << "a heartbeat at once";
  }
  this->runFor(2 * this->period);
  EXPECT_EQ(this->events.networkErrors, 0) << "the device answers";

  // Now the device goes silent, and the client is stopped again.
  this->sim.setAnswering(Answering::Silent);
  spinFor(30);
  this->clock.stall(this->period + 5000);
  this->clock.advance(0);
  this->runFor(this->period - 1);
  EXPECT_EQ(this->events.networkErrors, 0) << "a whole period from the resume";
  this->clock.advance(1);
  spinFor(30);
  EXPECT_EQ(this->events.networkErrors, this->kWatched ? 1 : 0) << "found a period after the resume";
  if (this->kWatched) {
    EXPECT_TRUE(spinUntil([&] { return !this->sim.hasClient(); })) << "the client closed the link";
  }
}

namespace {

// A camera that greets only when the test says so.
class PausedCamera : public ::testing::Test {
 protected:
  void SetUp() override {
    camera.config().sendGreeting = false;
    ASSERT_TRUE(camera.start());
    session = familytest::connectSession(camera, events);
    // The link is up, the greeting awaited.
    ASSERT_TRUE(spinUntil([&] { return camera.hasClient() && session->awaitsFirstAnswer(); }));
  }
  void TearDown() override {
    if (session) session->setDelegate(nullptr);
    session.reset();
    linktest::flushDeferredDeletes();
  }
  bool loginReceived() const { return camera.received().size() > 0; }
  bool logged(const char* text) const {
    for (const QString& line : log.lines())
      if (line.contains(QLatin1String(text))) return true;
    return false;
  }

  ProcessStateGuard state{{.root = QString(), .manualClock = true, .recordAlerts = false}};
  platform::ManualScheduler& clock = state.clock();
  const int period = device::LinkTimings::watchdogMs();
  LogCapture log;
  sim::SimIpCamera camera;
  linktest::SessionRecorder events;
  std::unique_ptr<device::ServerBase> session;
};

}  // namespace

TEST_F(PausedCamera, AGreetingThatCameDuringThePauseIsReadBeforeTheCameraIsBlamed) {
  camera.send(camera.greeting());
  camera.flush();
  // Back after a whole period: the wait falls due with the greeting still
  // unread.
  clock.stall(period + 5000);
  clock.advance(0);
  EXPECT_EQ(events.networkErrors, 0) << "the greeting came in time";
  EXPECT_TRUE(spinUntil([&] { return events.events.contains("login ok"); })) << events.events.join(", ").toStdString();
  EXPECT_EQ(events.networkErrors, 0);
}

TEST_F(PausedCamera, TheLoginAfterAGreetingReadLateHasAPeriodOfItsOwn) {
  // The greeting comes while the client is stopped past the end of its
  // period; the camera then never answers the login.
  clock.stall(period + 5000);
  camera.send(camera.greeting());
  camera.setAnswering(Answering::Silent);
  ASSERT_TRUE(spinUntil([&] { return loginReceived(); }));
  spinFor(30);
  clock.advance(period - 1);
  spinFor(30);
  EXPECT_EQ(events.networkErrors, 0) << "a whole period from the login written";
  clock.advance(1);
  EXPECT_EQ(events.networkErrors, 1) << "and the silent camera found then";
  EXPECT_TRUE(logged("no answer to the login")) << log.lines().join("\n").toStdString();
}

TEST_F(PausedCamera, ACameraThatNeverGreetsIsToldSo) {
  clock.advance(period - 1);
  spinFor(30);
  EXPECT_EQ(events.networkErrors, 0);
  clock.advance(1);
  EXPECT_EQ(events.networkErrors, 1);
  EXPECT_FALSE(loginReceived()) << "no login was sent";
  EXPECT_TRUE(logged("sent no greeting")) << log.lines().join("\n").toStdString();
  EXPECT_FALSE(logged("login")) << log.lines().join("\n").toStdString();
}

TEST(PausedWatchdog, BytesThatCameInThePeriodCountThoughNotYetRead) {
  // The recorder answers no heartbeat; its one packet of the period is in
  // the system, unread, when the watchdog's tick comes.
  ProcessStateGuard state{{.root = QString(), .manualClock = true, .recordAlerts = false}};
  sim::SimRov3Recorder recorder;
  recorder.config().answerHeartbeats = false;
  ASSERT_TRUE(recorder.start());
  linktest::SessionRecorder events;
  std::unique_ptr<device::ServerBase> session = familytest::connectSession(recorder, events);
  ASSERT_TRUE(spinUntil([&] { return events.events.contains("login ok"); })) << events.events.join(", ").toStdString();
  const int period = device::LinkTimings::watchdogMs();
  state.clock().advance(period - 1);
  spinFor(30);
  recorder.send(sim::SimPackets::heartbeat());
  recorder.flush();
  state.clock().advance(1);
  EXPECT_EQ(events.networkErrors, 0) << "the recorder was heard in the period";
  // The next period it says nothing at all.
  state.clock().advance(period - 1);
  spinFor(30);
  EXPECT_EQ(events.networkErrors, 0);
  state.clock().advance(1);
  EXPECT_EQ(events.networkErrors, 1) << "silent for a whole period";
  session->setDelegate(nullptr);
  session.reset();
  linktest::flushDeferredDeletes();
}

namespace {

struct AskedRequest {
  const char* name;
  bool save;
  const char* answered;
  const char* unanswered;
};

void PrintTo(const AskedRequest& request, std::ostream* out) { *out << request.name; }

const AskedRequest kAskedRequests[] = {
    {"Enter", false, "configure true", "configure unanswered"},
    {"Save", true, "save true", "save unanswered"},
};

// A logged-in ROV3 link with a request to enter configure mode or a save
// sent, the recorder's acknowledgement held back for the test to send.
class PausedAcknowledgement : public ::testing::TestWithParam<AskedRequest> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(recorder.start());
    session = familytest::connectSession(recorder, events);
    ASSERT_TRUE(spinUntil([&] { return events.events.contains("login ok"); })) << events.events.join(", ").toStdString();
    recorder.config().holdAnswers = true;
    events.events.clear();
    const uint8_t saved[12] = {12, 0, 0, 0, 0, 0, 0, 0, 3, 0, 0, 0};
    if (GetParam().save) session->SaveConfigureItem(saved, sizeof saved);
    else session->RequestEnterConfigure();
    ASSERT_TRUE(spinUntil([&] {
      acknowledgement += recorder.takeHeldAnswers();
      return !acknowledgement.isEmpty();
    })) << "the recorder took the request";
  }
  void TearDown() override {
    if (session) session->setDelegate(nullptr);
    session.reset();
    linktest::flushDeferredDeletes();
  }
  // The recorder sends its acknowledgement: in the client's system, unread.
  void acknowledge() {
    recorder.send(acknowledgement);
    recorder.flush();
  }
  QString seen() const { return events.events.join(", "); }

  ProcessStateGuard state{{.root = QString(), .manualClock = true, .recordAlerts = false}};
  platform::ManualScheduler& clock = state.clock();
  const int64_t wait = device::AcknowledgedRequests::kWaitMilliseconds;
  sim::SimRov3Recorder recorder;
  linktest::SessionRecorder events;
  std::unique_ptr<device::ServerBase> session;
  QByteArray acknowledgement;
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Requests, PausedAcknowledgement, ::testing::ValuesIn(kAskedRequests),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_P(PausedAcknowledgement, AnAnswerThatCameInTimeIsReadBeforeTheRecorderIsBlamed) {
  clock.advance(wait - 1);
  spinFor(30);
  // The answer comes at the end of the wait; the wait falls due before its
  // notice is served.
  acknowledge();
  clock.advance(1);
  EXPECT_EQ(seen(), GetParam().answered);
}

TEST_P(PausedAcknowledgement, AWaitThatFellDueWhileTheClientWasHeldUpStartsAgainFromTheResume) {
  // The client stops and comes back long after the wait's end; the answer
  // comes only after the resume (the request may have gone out only then).
  clock.stall(wait + 10000);
  clock.advance(0);
  EXPECT_EQ(seen(), "") << "the recorder could not answer while the client was stopped";
  acknowledge();
  EXPECT_TRUE(spinUntil([&] { return !events.events.isEmpty(); }));
  EXPECT_EQ(seen(), GetParam().answered);
  EXPECT_EQ(events.networkErrors, 0);
}

TEST_P(PausedAcknowledgement, ARecorderThatNeverAnswersIsFoundAWaitAfterTheResume) {
  clock.stall(wait + 10000);
  clock.advance(0);
  spinFor(30);
  clock.advance(wait - 1);
  spinFor(30);
  EXPECT_EQ(seen(), "") << "a whole wait from the resume";
  clock.advance(1);
  EXPECT_EQ(seen(), GetParam().unanswered);
}
