/*
 * Tests DelayedCall mostly on a ManualScheduler, whose time the test moves itself, so exact
 * milliseconds can be checked without waiting. There, advance runs what falls due on the way, each
 * call at its own time, while stall moves the time on and runs nothing. One test uses the real
 * event loop instead, and another shows that a call takes the current scheduler when it is
 * constructed.
 */
#include "platform/DelayedCall.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/ManualScheduler.h"

using platform::DelayedCall;
using platform::ManualScheduler;

TEST(DelayedCall, FiresOnceAtItsTime) {
  ManualScheduler clock;
  std::vector<int64_t> fired;
  DelayedCall call([&] { fired.push_back(clock.now()); }, clock);
  EXPECT_EQ(call.remainingMs(), 0);
  call.start(500);
  EXPECT_TRUE(call.isPending());
  clock.advance(499);
  EXPECT_TRUE(fired.empty());
  EXPECT_EQ(call.remainingMs(), 1);
  clock.advance(1);
  EXPECT_EQ(fired, std::vector<int64_t>({500}));
  EXPECT_FALSE(call.isPending());
  EXPECT_EQ(call.remainingMs(), 0);
  clock.advance(10000);
  EXPECT_EQ(fired.size(), 1u);
}

TEST(DelayedCall, RestartReplacesAndCancelStops) {
  ManualScheduler clock;
  int count = 0;
  DelayedCall call([&] { ++count; }, clock);
  call.start(100);
  clock.advance(50);
  call.start(100);  // replaces the first
  // The time is now 110: past 100, when the first start would have fired, but before 150, when the
  // second is due. A count of 0 thus shows the replacement, and 40 ms more reach 150.
  clock.advance(60);
  EXPECT_EQ(count, 0);
  clock.advance(40);
  EXPECT_EQ(count, 1);
  call.start(100);
  call.cancel();
  clock.advance(1000);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(clock.pendingCount(), 0);
}

TEST(DelayedCall, RepeatsUntilCancelledFromItsOwnAction) {
  ManualScheduler clock;
  std::vector<int64_t> fired;
  std::unique_ptr<DelayedCall> call;
  call = std::make_unique<DelayedCall>(
      [&] {
        fired.push_back(clock.now());
        // Without this cancel the advance to 60000 would fire twelve times. The third firing at
        // 15000 must be the last, although it is the running action that cancels.
        if (fired.size() == 3) call->cancel();
      },
      clock);
  call->startRepeating(5000);
  clock.advance(60000);
  EXPECT_EQ(fired, std::vector<int64_t>({5000, 10000, 15000}));
}

TEST(DelayedCall, CallsFireInTimeOrderAndMayDestroyThemselves) {
  ManualScheduler clock;
  std::vector<char> order;
  std::unique_ptr<DelayedCall> a, b, c;
  // The reset destroys the call, and with it the stored action, while that action runs. Firing
  // must therefore not touch the object after the action returns.
  a = std::make_unique<DelayedCall>([&] { order.push_back('a'); a.reset(); }, clock);
  b = std::make_unique<DelayedCall>([&] { order.push_back('b'); c->start(1); }, clock);
  c = std::make_unique<DelayedCall>([&] { order.push_back('c'); }, clock);
  b->start(20);
  a->start(30);
  // b fires at 20 and starts c with 1 ms, so c is due at 21, before a at 30. The delay counts from
  // the time of the firing, not from the end of the advance.
  clock.advance(100);
  EXPECT_EQ(order, std::vector<char>({'b', 'c', 'a'}));
  EXPECT_EQ(a, nullptr);
}

TEST(DelayedCall, OutlivingItsSchedulerIsHarmless) {
  auto clock = std::make_unique<ManualScheduler>();
  DelayedCall call([] {}, *clock);
  call.start(10);
  // The scheduler goes while a call is pending. The call must notice, as the start and cancel
  // below would otherwise reach a destroyed object.
  clock.reset();
  EXPECT_FALSE(call.isPending());
  call.start(10);
  call.cancel();
}

TEST(DelayedCall, EventLoopTimerFiresAndCanDestroyItsOwner) {
  // The real timers of the event loop, with a zero delay so that nothing waits.
  int count = 0;
  std::unique_ptr<DelayedCall> call;
  call = std::make_unique<DelayedCall>([&] {
    ++count;
    call.reset();
  });
  call->start(0);
  auto stop = std::make_unique<DelayedCall>([] { QCoreApplication::exit(0); });
  // Started second with the same zero delay, so that the loop is left only after the call under
  // test has fired.
  stop->start(0);
  QCoreApplication::exec();
  EXPECT_EQ(count, 1);
  EXPECT_EQ(call, nullptr);
}

TEST(DelayedCall, InstalledSchedulerIsUsedByDefault) {
  ManualScheduler clock;
  platform::Scheduler::setCurrent(&clock);
  int count = 0;
  DelayedCall call([&] { ++count; });
  // The clock is taken away before the start, so the call can fire on it only if it kept the
  // scheduler it found at construction.
  platform::Scheduler::setCurrent(nullptr);
  call.start(1000);
  clock.advance(1000);
  EXPECT_EQ(count, 1);
}

TEST(DelayedCall, AfterAStallWhatFellDueFiresLateAndOnce) {
  ManualScheduler clock;
  std::vector<int64_t> beats, once;
  DelayedCall beat([&] { beats.push_back(clock.nowMs()); }, clock);
  DelayedCall single([&] { once.push_back(clock.nowMs()); }, clock);
  beat.startRepeating(5000);
  single.start(12000);
  clock.advance(5000);
  // The time goes from 5000 to 30000. Five beats, at 10000 to 30000, and the single call at 12000
  // fall due meanwhile, yet none runs before the next advance, even one of 0 ms.
  clock.stall(25000);
  EXPECT_EQ(beats, std::vector<int64_t>({5000})) << "nothing fires while the loop is held up";
  EXPECT_TRUE(once.empty());
  clock.advance(0);
  EXPECT_EQ(beats, std::vector<int64_t>({5000, 30000})) << "the repeating call fires once, late";
  EXPECT_EQ(once, std::vector<int64_t>({30000}));
  clock.advance(4999);
  EXPECT_EQ(beats.size(), 2u);
  clock.advance(1);
  EXPECT_EQ(beats.back(), 35000) << "and next a period after it fired";
}
