// The test fixture's guard of the process-wide state: what a test changes in
// any of the six is put back when the guard goes.
#include "ProcessStateGuard.h"

#include <QApplication>
#include <QUuid>
#include <gtest/gtest.h>

#include "device/LinkTimings.h"
#include "platform/AlertService.h"
#include "platform/CredentialStore.h"
#include "platform/EventLoopScheduler.h"
#include "platform/LocalSettings.h"
#include "platform/ModalWindow.h"
#include "platform/Paths.h"
#include "platform/RecordingAlertPresenter.h"
#include "TestEnvironment.h"

using platform::CredentialStore;

namespace {

// Counts the alert windows on screen. A hidden one is passed over, since a widget may still be
// among the top-level widgets after it is closed.
int visibleAlertWindows() {
  int open = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    if (qobject_cast<platform::AlertWindow*>(w) && w->isVisible()) ++open;
  }
  return open;
}

platform::AlertRequest alert(const QString& message) {
  platform::AlertRequest request;
  request.message = message;
  return request;
}

TEST(ProcessStateGuardTest, PutsBackEachOfTheSixAfterATestChangedThem) {
  // The starting values are read before the guard exists, so the checks at the end compare with
  // what this process had, not with assumed defaults.
  const QString preferences = platform::Paths::preferencesDir();
  const QString documents = platform::Paths::documentsDir();
  const int clipSize = platform::LocalSettings::GetRecordClipSize();
  const int ptzSpeed = platform::LocalSettings::GetPtzSpeed();
  const int heartbeat = device::LinkTimings::heartbeatMs();
  const int sendQueue = device::LinkTimings::sendQueueLimitBytes();
  // The key is new on each run, so it cannot match an entry already in a real keyring, where the
  // last part of the test may store it.
  const QString key = "guard-" + QUuid::createUuid().toString(QUuid::Id128);
  {
    // The guard lives only to the end of this inner block. Its destructor runs there, and the
    // checks after the block see what it put back.
    ProcessStateGuard state;
    // What the guard set.
    ASSERT_FALSE(state.root().isEmpty());
    EXPECT_EQ(platform::Paths::preferencesDir(), state.root() + "/config");
    EXPECT_EQ(&platform::Scheduler::current(), &state.clock());
    ASSERT_TRUE(state.alerts());
    platform::AlertService::show(alert("held"));
    // This alert is shown and not answered, so the next one has to queue. That is why the waiting
    // count below is 1.
    EXPECT_EQ(state.alerts()->shown().size(), 1);
    // What a test changes.
    platform::Paths::setRoot(testenv::scratchDir("elsewhere"));
    // The new values are offsets from the old ones, so they differ from them whatever the process
    // started with.
    platform::LocalSettings::SetRecordClipSize(clipSize + 7);
    platform::LocalSettings::SetPtzSpeed(ptzSpeed + 1);
    EXPECT_TRUE(CredentialStore::store(key, "secret"));
    platform::AlertService::show(alert("waiting"));
    EXPECT_EQ(platform::AlertService::waitingCount(), 1);
    device::LinkTimings::setHeartbeatMs(heartbeat + 11);
    device::LinkTimings::setSendQueueLimitBytes(sendQueue + 13);
    // Declared after the guard, this scheduler is destroyed before it. The guard's destructor
    // therefore runs when the scheduler installed here is already gone.
    platform::ManualScheduler other;
    platform::Scheduler::setCurrent(&other);
  }
  EXPECT_EQ(platform::Paths::preferencesDir(), preferences);
  EXPECT_EQ(platform::Paths::documentsDir(), documents);
  EXPECT_EQ(platform::LocalSettings::GetRecordClipSize(), clipSize);
  EXPECT_EQ(platform::LocalSettings::GetPtzSpeed(), ptzSpeed);
  EXPECT_EQ(&platform::Scheduler::current(), &platform::EventLoopScheduler::instance());
  EXPECT_EQ(device::LinkTimings::heartbeatMs(), heartbeat);
  EXPECT_EQ(device::LinkTimings::sendQueueLimitBytes(), sendQueue);
  EXPECT_EQ(CredentialStore::storeCount(), 0);
  // The alerts go to windows again, and none was left open or waiting.
  EXPECT_FALSE(platform::AlertService::isOpen());
  EXPECT_EQ(platform::AlertService::waitingCount(), 0);
  platform::AlertService::show(alert("on screen"));
  EXPECT_EQ(visibleAlertWindows(), 1);
  // Takes the alert down, so that it does not stay open for later tests in the same process.
  platform::AlertService::cancelAll();
  // The secrets go to the desktop keyring again, not to memory: only a
  // keyring can tell.
  if (qEnvironmentVariable("CMS_KEYRING_UNLOCKED") == "1") {
    ASSERT_TRUE(CredentialStore::store(key, "secret"));
    // Drops what the store holds in memory between storing and looking up, so that the secret can
    // be found only if it reached the keyring.
    CredentialStore::resetForTests();
    EXPECT_EQ(CredentialStore::lookup(key).result, CredentialStore::LookupResult::Found);
    EXPECT_TRUE(CredentialStore::remove(key));
    CredentialStore::resetForTests();
  }
}

}  // namespace
