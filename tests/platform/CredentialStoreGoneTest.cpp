#include "platform/CredentialStore.h"

#include <QThread>
#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include "PrivateKeyring.h"
#include "TestEnvironment.h"

using platform::CredentialStore;
using LookupResult = CredentialStore::LookupResult;

namespace {

// A program of its own on a private bus: a keyring daemon that dies in the
// middle of a lookup is a keyring that did not answer (it may hold the
// secret), never a machine without a keyring; a fresh daemon then gives the
// secret and takes what was kept meanwhile.
TEST(CredentialStoreGone, ADaemonGoneInTheMiddleOfALookupIsNoAnswer) {
  PrivateKeyring keyring;
  const QString why = keyring.start();
  if (!why.isEmpty()) {
    if (testenv::servicesRequired()) FAIL() << why.toStdString();
    GTEST_SKIP() << why.toStdString();
  }
  ASSERT_TRUE(CredentialStore::store("device-a", "pw-a"));
  keyring.signalKeyring(SIGSTOP);
  CredentialStore::Lookup found;
  std::thread asking([&found] { found = CredentialStore::lookup("device-a"); });
  // The call waits on the stopped daemon until the daemon is gone.
  QThread::msleep(300);
  keyring.signalKeyring(SIGKILL);
  asking.join();
  EXPECT_EQ(found.result, LookupResult::NoAnswer);
  EXPECT_TRUE(CredentialStore::outOfTime());
  EXPECT_EQ(CredentialStore::lookup("device-a").result, LookupResult::NoAnswer) << "not taken as empty";
  EXPECT_FALSE(CredentialStore::store("device-b", "pw-b")) << "no daemon on the bus now";

  ASSERT_TRUE(keyring.startKeyring());
  const CredentialStore::Lookup again = CredentialStore::lookupAgain("device-a");
  EXPECT_EQ(again.result, LookupResult::Found);
  EXPECT_EQ(again.secret, "pw-a");
  EXPECT_EQ(PrivateKeyring::lookUp(CredentialStore::keyAttribute(), "device-b"), "pw-b");
}

}  // namespace
