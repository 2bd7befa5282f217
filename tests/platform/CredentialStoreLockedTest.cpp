#include "platform/CredentialStore.h"

#include <gtest/gtest.h>

#include "LogCapture.h"
#include "PrivateKeyring.h"
#include "TestEnvironment.h"
#include "platform/Paths.h"

using platform::CredentialStore;
using LookupResult = CredentialStore::LookupResult;

namespace {

// A program of its own: the keyring connection, once made, lasts for the
// process, so the private bus must be the first one it sees.
TEST(CredentialStoreLocked, LockedCollectionIsTreatedAsOutOfReach) {
  // The clears owed across runs go to a private preferences folder.
  platform::Paths::setRoot(testenv::scratchDir("credentials-locked"));
  PrivateKeyring keyring;
  const QString why = keyring.start();
  if (!why.isEmpty()) {
    if (testenv::servicesRequired()) FAIL() << why.toStdString();
    GTEST_SKIP() << why.toStdString();
  }
  ASSERT_TRUE(CredentialStore::store("device-a", "old-a"));
  ASSERT_TRUE(CredentialStore::store("device-b", "old-b"));
  EXPECT_EQ(CredentialStore::lookup("device-a").result, LookupResult::Found);
  EXPECT_EQ(CredentialStore::lookup("device-c").result, LookupResult::Absent);
  ASSERT_TRUE(keyring.lock());

  LogCapture log;
  // A locked collection answers a lookup with nothing: that is no answer.
  EXPECT_EQ(CredentialStore::lookup("device-a").result, LookupResult::Locked);
  EXPECT_EQ(CredentialStore::lookup("device-c").result, LookupResult::Locked);
  EXPECT_EQ(CredentialStore::read("device-a"), std::nullopt);
  // Nothing is overwritten or removed; the new value holds for this run.
  EXPECT_FALSE(CredentialStore::store("device-a", "new-a"));
  EXPECT_EQ(CredentialStore::read("device-a"), QString("new-a"));
  EXPECT_FALSE(CredentialStore::remove("device-b"));
  EXPECT_TRUE(CredentialStore::tellOperatorOnce());
  EXPECT_FALSE(CredentialStore::tellOperatorOnce());
  ASSERT_EQ(log.lines().size(), 1);
  EXPECT_TRUE(log.lines().front().contains("locked")) << log.lines().front().toStdString();
  EXPECT_FALSE(log.lines().front().contains("old-") || log.lines().front().contains("new-"));
  EXPECT_EQ(keyring.lockedState(), "true") << "the client never unlocks the keyring itself";

  keyring.stopKeyring();
  ASSERT_TRUE(keyring.startKeyring());
  EXPECT_EQ(PrivateKeyring::lookUp(CredentialStore::keyAttribute(), "device-a"), "old-a");
  EXPECT_EQ(PrivateKeyring::lookUp(CredentialStore::keyAttribute(), "device-b"), "old-b");
  // Unlocked, it takes what was kept for the run, in the order asked.
  CredentialStore::retryUnsaved();
  EXPECT_FALSE(CredentialStore::hasUnsaved());
  EXPECT_EQ(PrivateKeyring::lookUp(CredentialStore::keyAttribute(), "device-a"), "new-a");
  EXPECT_EQ(PrivateKeyring::lookUp(CredentialStore::keyAttribute(), "device-b"), "<none>");
}

}  // namespace
