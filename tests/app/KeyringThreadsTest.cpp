// The keyring thread with its callers: the device list's saves, the
// remembered password and the account reset, while the keyring answers, is
// slow, does not answer or comes back, and the quit that finishes its calls.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>

#include <chrono>
#include <thread>

#include "LinkTestSupport.h"
#include "LogCapture.h"
#include "ProcessStateGuard.h"
#include "app/AccountRecord.h"
#include "app/AccountReset.h"
#include "app/RememberedPassword.h"
#include "devices/DeviceItem.h"
#include "devices/DeviceList.h"
#include "devices/DeviceListFile.h"
#include "platform/CredentialStore.h"
#include "platform/KeyringWorker.h"
#include "platform/Paths.h"

using platform::CredentialStore;
using platform::KeyringWorker;
using LookupResult = CredentialStore::LookupResult;

namespace {

class KeyringThreadsTest : public ::testing::Test {
 protected:
  ProcessStateGuard state{{.root = "keyringthreads", .manualClock = false}};
  void TearDown() override {
    CredentialStore::allowCallsForTests(-1);
    EXPECT_TRUE(linktest::spinUntil([] { return KeyringWorker::idleForTests(); }, 30000));
    KeyringWorker::setRetryIntervalForTests(-1);
  }
  DeviceItem* add(DeviceList& list, const QString& uuid, const QString& password) {
    auto item = std::make_unique<DeviceItem>(uuid);
    item->setM_strDeviceName("dvr " + uuid);
    item->setM_strDeviceAddress("127.0.0.1");
    item->setM_iDevicePort(9000);
    item->setM_strDeviceUserName("admin");
    item->setM_strDeviceUserPassword(password);
    return list.append(std::move(item));
  }
  static bool idle() { return linktest::spinUntil([] { return KeyringWorker::idleForTests(); }); }
  // What the keyring itself holds (nothing kept for the run is left).
  static std::optional<QString> inKeyring(const QString& key) {
    EXPECT_FALSE(CredentialStore::unsavedKeys().contains(key));
    return CredentialStore::read(key);
  }
};

// A keyring that did not answer while the operator saved the list (a device
// added, one deleted): once it answers again it is asked again on the
// keyring thread's own (no other call comes), takes the password kept and
// the clear asked, and this is said once.
TEST_F(KeyringThreadsTest, AKeyringBackAfterAnOutageTakesWhatTheSavesKeptWithoutAnotherCall) {
  CredentialStore::setBackend(CredentialStore::Backend::MemoryKeyring);
  DeviceList list;
  DeviceListFile file;
  add(list, "100", "pw-gone");
  ASSERT_TRUE(file.SaveDeviceListToFile(list));
  ASSERT_TRUE(linktest::spinUntil([&] { return !file.keyringBusy(); }));
  ASSERT_EQ(inKeyring("100"), QString("pw-gone"));

  CredentialStore::setBackend(CredentialStore::Backend::Silent);
  int notKept = 0;
  file.setPasswordNotKeptHandler([&] { ++notKept; });
  list.clear();
  add(list, "200", "pw-typed");
  ASSERT_TRUE(file.SaveDeviceListToFile(list));
  ASSERT_TRUE(linktest::spinUntil([&] { return !file.keyringBusy(); }));
  EXPECT_EQ(notKept, 1);
  EXPECT_EQ(list.at(0)->passwordState(), DeviceItem::PasswordState::Pending) << "logged into with the typed one";

  LogCapture log;
  KeyringWorker::setRetryIntervalForTests(20);
  CredentialStore::setBackend(CredentialStore::Backend::MemoryKeyring);
  ASSERT_TRUE(linktest::spinUntil([] { return !CredentialStore::hasUnsaved(); }));
  EXPECT_EQ(inKeyring("200"), QString("pw-typed"));
  EXPECT_EQ(CredentialStore::lookup("100").result, LookupResult::Absent) << "the clear asked in the outage is made";
  EXPECT_EQ(log.lines().filter("answers again").size(), 1) << log.lines().join('\n').toStdString();
  EXPECT_TRUE(log.lines().filter("pw-").isEmpty());
}

// The quit right after a save while the keyring is slow: every store and
// clear asked, also of a worker gone already, reaches a keyring that answers
// within the quit's time; one that hangs is left, and what it did not take
// is named in one line, without a secret.
TEST_F(KeyringThreadsTest, TheQuitFinishesTheQueuedStoresWhileTheKeyringAnswersAndNamesWhatAHangLeft) {
  for (const bool answers : {true, false}) {
    SCOPED_TRACE(answers);
    CredentialStore::resetForTests();
    CredentialStore::setBackend(CredentialStore::Backend::MemoryKeyring);
    ASSERT_TRUE(CredentialStore::store("k-cleared", "old"));
    CredentialStore::allowCallsForTests(0);
    {
      KeyringWorker worker([](const KeyringWorker::Answer&) {});
      worker.Lookup("k-looked-up");
      worker.Store("k-1", "secret-1");
      worker.Store("k-2", "secret-2");
      worker.Remove("k-cleared");
    }
    // A slow keyring: its calls answer a moment after the quit has begun.
    std::thread slow([answers] {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      if (answers) CredentialStore::allowCallsForTests(-1);
    });
    LogCapture log;
    QElapsedTimer took;
    took.start();
    KeyringWorker::FinishAtQuit();
    const bool finished = KeyringWorker::idleForTests();
    EXPECT_LT(took.elapsed(), KeyringWorker::kQuitWaitMilliseconds + 1000);
    slow.join();
    if (answers) {
      // What the quit waited for is in the keyring when it returns.
      EXPECT_TRUE(finished);
      EXPECT_EQ(CredentialStore::read("k-1"), QString("secret-1"));
      EXPECT_EQ(CredentialStore::read("k-2"), QString("secret-2"));
      EXPECT_EQ(CredentialStore::lookup("k-cleared").result, LookupResult::Absent);
      EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
    } else {
      ASSERT_EQ(log.lines().size(), 1) << log.lines().join('\n').toStdString();
      const QString line = log.lines().front();
      for (const char* key : {"k-1", "k-2", "k-cleared"}) EXPECT_TRUE(line.contains(key)) << key;
      EXPECT_FALSE(line.contains("k-looked-up"));
      EXPECT_FALSE(line.contains("secret-"));
    }
    CredentialStore::allowCallsForTests(-1);
    ASSERT_TRUE(idle());
  }
}

// The account reset right after a save of the device list whose store has
// not reached the keyring yet: the reset's clears come after it, so nothing
// of the device's or the account's secrets is left in the keyring.
TEST_F(KeyringThreadsTest, TheAccountResetComesAfterTheStoresOfTheDeviceListAskedBeforeIt) {
  CredentialStore::setBackend(CredentialStore::Backend::MemoryKeyring);
  RememberedPassword remembered;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(CredentialStore::store(AccountRecord::credentialKey(), "account-pw"));
    CredentialStore::allowCallsForTests(0);
    DeviceList list;
    DeviceListFile file;
    add(list, "300", "device-pw");
    ASSERT_TRUE(file.SaveDeviceListToFile(list));
    AccountReset::run(remembered);
    CredentialStore::allowCallsForTests(-1);
    ASSERT_TRUE(linktest::spinUntil([&] { return !file.keyringBusy() && !remembered.busy(); }));
    EXPECT_EQ(CredentialStore::lookup("300").result, LookupResult::Absent);
    EXPECT_EQ(CredentialStore::lookup(AccountRecord::credentialKey()).result, LookupResult::Absent);
  }
}

// A clear the keyring did not take before the quit is owed at the next
// start: while the keyring still does not answer, the entry counts as
// cleared (its old secret is not believed); a store of the same entry made
// then replaces the clear, and once the keyring answers it holds the new
// secret and nothing is owed any more. With a keyring that answers at once,
// the store asked first also wins.
TEST_F(KeyringThreadsTest, AStoreInTheNextRunReplacesTheClearOwedSinceTheLast) {
  for (const bool answersAtStart : {false, true}) {
    SCOPED_TRACE(answersAtStart);
    CredentialStore::resetForTests();
    CredentialStore::setBackend(CredentialStore::Backend::MemoryKeyring);
    ASSERT_TRUE(CredentialStore::store("400", "old"));
    CredentialStore::setBackend(CredentialStore::Backend::Silent);
    {
      KeyringWorker worker([](const KeyringWorker::Answer&) {});
      worker.Remove("400");
      ASSERT_TRUE(idle());
    }
    KeyringWorker::FinishAtQuit();

    CredentialStore::restartForTests();
    if (answersAtStart) CredentialStore::setBackend(CredentialStore::Backend::MemoryKeyring);
    EXPECT_EQ(CredentialStore::lookup("400").result, LookupResult::Absent) << "the old secret is believed";
    {
      int answers = 0;
      KeyringWorker worker([&answers](const KeyringWorker::Answer&) { ++answers; });
      worker.Store("400", "new");
      ASSERT_TRUE(linktest::spinUntil([&answers] { return answers == 1; }));
    }
    EXPECT_EQ(CredentialStore::read("400"), QString("new"));
    KeyringWorker::setRetryIntervalForTests(20);
    CredentialStore::setBackend(CredentialStore::Backend::MemoryKeyring);
    const QString owedFile = platform::Paths::preferencesDir() + "/KeyringClearsOwed.plist";
    ASSERT_TRUE(linktest::spinUntil([&owedFile] {
      return !CredentialStore::hasUnsaved() && !CredentialStore::outOfTime() && !QFile::exists(owedFile);
    }));
    EXPECT_EQ(inKeyring("400"), QString("new"));
    EXPECT_TRUE(CredentialStore::owedClearKeys().isEmpty());
    KeyringWorker::setRetryIntervalForTests(-1);
  }
}

}  // namespace
