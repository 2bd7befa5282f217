/*
 * Checks the process-wide hub that calls handlers by notification name: calls in order of
 * registration, removal in the middle of a delivery, observers tied to the life of a QObject, and
 * posts from another thread. The hub outlives each test and the handlers capture test locals, so
 * the fixture notes the ids it gets and removes them at the end.
 */
#include "platform/NotificationCenter.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/DelayedCall.h"

using platform::NotificationCenter;

namespace {

class NotificationCenterTest : public ::testing::Test {
 protected:
  NotificationCenter& hub = NotificationCenter::instance();
  std::vector<NotificationCenter::ObserverId> ids;
  void TearDown() override {
    // Some of these ids are already gone, removed by the test or along with their context, so the
    // hub has to accept ids it no longer knows.
    for (auto id : ids) hub.removeObserver(id);
  }
  void observe(const QString& name, QObject* context, std::function<void()> handler) {
    ids.push_back(hub.addObserver(name, context, std::move(handler)));
  }
};

TEST_F(NotificationCenterTest, DeliversByNameInOrder) {
  std::vector<int> seen;
  observe(NotificationCenter::kShowLiveMessage, nullptr, [&] { seen.push_back(1); });
  observe(NotificationCenter::kResetAccount, nullptr, [&] { seen.push_back(2); });
  observe(NotificationCenter::kShowLiveMessage, nullptr, [&] { seen.push_back(3); });
  // The plain texts, odd spellings included, must equal the constants used above. The first post
  // runs observers 1 and 3 before post() returns, the second runs 2, and the last name has no
  // observer here, so the order is 1, 3, 2.
  hub.post("_MODLE_SHOW_LIVE_MESSAGE_");
  hub.post("RESET_ACOUNT");
  hub.post("_APPLICATION_WILL_CLOSE_");
  EXPECT_EQ(seen, std::vector<int>({1, 3, 2}));
}

TEST_F(NotificationCenterTest, ObserverRemovedDuringDeliveryIsNotCalled) {
  std::vector<int> seen;
  // The handler captures this variable by reference, so it sees the id assigned further down,
  // after the second observer is registered.
  NotificationCenter::ObserverId second = 0;
  observe(NotificationCenter::kResetAccount, nullptr, [&] {
    seen.push_back(1);
    hub.removeObserver(second);
    // The running handler removes itself, so the second post finds nobody and 1 is seen just once.
    hub.removeObserver(ids.front());  // and itself
  });
  observe(NotificationCenter::kResetAccount, nullptr, [&] { seen.push_back(2); });
  second = ids.back();
  hub.post(NotificationCenter::kResetAccount);
  hub.post(NotificationCenter::kResetAccount);
  EXPECT_EQ(seen, std::vector<int>({1}));
}

TEST_F(NotificationCenterTest, ContextGoneMeansObserverGone) {
  int count = 0;
  auto context = std::make_unique<QObject>();
  auto doomed = std::make_unique<QObject>();
  // The first observer destroys the second's context and then its own while the delivery is still
  // running, so the hub must check that a context lives just before each call.
  observe(NotificationCenter::kApplicationWillClose, doomed.get(), [&] { context.reset(); doomed.reset(); });
  observe(NotificationCenter::kApplicationWillClose, context.get(), [&] { ++count; });
  hub.post(NotificationCenter::kApplicationWillClose);  // the first observer destroys the second's context
  EXPECT_EQ(count, 0);
  auto kept = std::make_unique<QObject>();
  observe(NotificationCenter::kApplicationWillClose, kept.get(), [&] { ++count; });
  // Here the context stays alive, so it is the removal by context that silences the observer.
  hub.removeObservers(kept.get());
  hub.post(NotificationCenter::kApplicationWillClose);
  EXPECT_EQ(count, 0);
}

TEST_F(NotificationCenterTest, PostFromAnotherThreadArrivesOnTheMainThread) {
  QThread* deliveredOn = nullptr;
  observe(NotificationCenter::kShowLiveMessage, nullptr, [&] {
    deliveredOn = QThread::currentThread();
    // Ends the event loop started below; its result of 0 stands for a delivery that arrived.
    QCoreApplication::exit(0);
  });
  std::unique_ptr<QThread> poster(QThread::create([] { NotificationCenter::instance().post(NotificationCenter::kShowLiveMessage); }));
  // Ends the loop with 1 instead, so a lost delivery fails the test rather than hanging it.
  platform::DelayedCall guard([] { QCoreApplication::exit(1); });
  guard.start(20000);  // only if the delivery never comes
  poster->start();
  // Handing a call over to the main thread takes that thread's event loop, so the test has to run
  // one.
  EXPECT_EQ(QCoreApplication::exec(), 0);
  // A QThread must not be destroyed while it runs, so the test waits before the pointer goes out
  // of scope.
  poster->wait();
  EXPECT_EQ(deliveredOn, QCoreApplication::instance()->thread());
}

}  // namespace
