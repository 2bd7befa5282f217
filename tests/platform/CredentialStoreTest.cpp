#include "platform/CredentialStore.h"

#include <QProcess>
#include <QUuid>
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TestEnvironment.h"

using platform::CredentialStore;

namespace {

// The entry as another keyring client sees it, or nothing.
std::optional<QString> lookUpWithSecretTool(const QString& key) {
  QProcess tool;
  tool.start("secret-tool", {"lookup", CredentialStore::keyAttribute(), key});
  if (!tool.waitForFinished(20000) || tool.exitCode() != 0) return std::nullopt;
  return QString::fromUtf8(tool.readAllStandardOutput());
}

class CredentialStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { CredentialStore::resetForTests(); }
  void TearDown() override {
    CredentialStore::setBackend(CredentialStore::Backend::System);
    CredentialStore::resetForTests();
  }
};

TEST_F(CredentialStoreTest, RoundTripInTheDesktopKeyring) {
  if (qEnvironmentVariable("CMS_KEYRING_UNLOCKED") != "1") {
    if (testenv::servicesRequired()) FAIL() << "no unlocked keyring announced (CMS_KEYRING_UNLOCKED)";
    GTEST_SKIP() << "no unlocked keyring announced";
  }
  const QString key = QUuid::createUuid().toString(QUuid::Id128);
  const QString secret = QString::fromUtf8("p\xC3\xA4ss \"word\" 12;'");
  ASSERT_TRUE(CredentialStore::store(key, secret));
  EXPECT_EQ(CredentialStore::read(key), secret);
  EXPECT_EQ(lookUpWithSecretTool(key), secret);
  ASSERT_TRUE(CredentialStore::store(key, "second"));
  EXPECT_EQ(CredentialStore::read(key), QString("second"));
  EXPECT_TRUE(CredentialStore::remove(key));
  EXPECT_EQ(CredentialStore::read(key), std::nullopt);
  EXPECT_EQ(CredentialStore::lookup(key).result, CredentialStore::LookupResult::Absent);
  EXPECT_EQ(lookUpWithSecretTool(key).value_or(QString()), QString());
  EXPECT_TRUE(CredentialStore::remove(key)) << "nothing left is still success";
}

TEST_F(CredentialStoreTest, WithoutAKeyringTheRunKeepsTheValueAndTellsOnce) {
  CredentialStore::setBackend(CredentialStore::Backend::Unavailable);
  LogCapture log;
  EXPECT_FALSE(CredentialStore::store("device-1", "secret-one"));
  EXPECT_FALSE(CredentialStore::store("device-2", "secret-two"));
  EXPECT_EQ(CredentialStore::read("device-1"), QString("secret-one"));
  EXPECT_EQ(CredentialStore::read("device-3"), std::nullopt);
  EXPECT_EQ(CredentialStore::lookup("device-3").result, CredentialStore::LookupResult::Unreachable)
      << "a secret may be stored there: no answer is not an empty one";
  EXPECT_FALSE(CredentialStore::remove("device-1"));
  EXPECT_EQ(CredentialStore::read("device-1"), std::nullopt);
  EXPECT_TRUE(CredentialStore::tellOperatorOnce());
  EXPECT_FALSE(CredentialStore::tellOperatorOnce()) << "one outage, one alert";
  ASSERT_EQ(log.lines().size(), 1);
  EXPECT_FALSE(log.lines().front().contains("secret-"));
}

TEST_F(CredentialStoreTest, MemoryKeyringActsLikeAWorkingOne) {
  CredentialStore::setBackend(CredentialStore::Backend::MemoryKeyring);
  LogCapture log;
  EXPECT_TRUE(CredentialStore::store("k", "v"));
  EXPECT_EQ(CredentialStore::read("k"), QString("v"));
  EXPECT_TRUE(CredentialStore::remove("k"));
  EXPECT_EQ(CredentialStore::lookup("k").result, CredentialStore::LookupResult::Absent);
  EXPECT_TRUE(log.lines().isEmpty());
}

// A keyring that runs out of time may hold the secret: NoAnswer, also for
// the lookups after it (at once), until a call asked again gets an answer;
// what it held is untouched meanwhile.
TEST_F(CredentialStoreTest, AKeyringOutOfTimeAnswersNoAnswerUntilALookupAskedAgainGetsOne) {
  using LookupResult = CredentialStore::LookupResult;
  CredentialStore::setBackend(CredentialStore::Backend::MemoryKeyring);
  ASSERT_TRUE(CredentialStore::store("held", "secret"));
  CredentialStore::setBackend(CredentialStore::Backend::Silent);
  EXPECT_EQ(CredentialStore::lookup("held").result, LookupResult::NoAnswer);
  EXPECT_TRUE(CredentialStore::outOfTime());
  EXPECT_FALSE(CredentialStore::store("other", "typed")) << "kept for the run";
  CredentialStore::setBackend(CredentialStore::Backend::MemoryKeyring);
  EXPECT_EQ(CredentialStore::lookup("held").result, LookupResult::NoAnswer) << "out of time: not asked";
  const CredentialStore::Lookup again = CredentialStore::lookupAgain("held");
  EXPECT_EQ(again.result, LookupResult::Found);
  EXPECT_EQ(again.secret, "secret");
  EXPECT_FALSE(CredentialStore::outOfTime());
  EXPECT_EQ(CredentialStore::read("other"), QString("typed"));
}

// The changes made while the keyring did not answer (stores, clears, several
// on one entry) reach it in the order asked as soon as it answers again,
// whichever call finds it back: one line says so, naming no secret. A clear
// it has not taken is not forgotten meanwhile.
TEST_F(CredentialStoreTest, AKeyringThatAnswersAgainTakesEveryChangeKeptForTheRun) {
  using LookupResult = CredentialStore::LookupResult;
  enum class Back { Store, Remove, LookupAgain };
  for (const Back back : {Back::Store, Back::Remove, Back::LookupAgain}) {
    SCOPED_TRACE(static_cast<int>(back));
    CredentialStore::resetForTests();
    CredentialStore::setBackend(CredentialStore::Backend::MemoryKeyring);
    ASSERT_TRUE(CredentialStore::store("cleared", "old-1"));
    ASSERT_TRUE(CredentialStore::store("changed", "old-2"));
    CredentialStore::setBackend(CredentialStore::Backend::Silent);
    EXPECT_FALSE(CredentialStore::store("typed", "new-1"));
    EXPECT_FALSE(CredentialStore::remove("cleared"));
    EXPECT_FALSE(CredentialStore::store("changed", "new-2"));
    EXPECT_FALSE(CredentialStore::store("changed", "new-3"));
    EXPECT_FALSE(CredentialStore::store("gone", "new-4"));
    EXPECT_FALSE(CredentialStore::remove("gone"));
    EXPECT_EQ(CredentialStore::lookup("cleared").result, LookupResult::Absent) << "the clear asked holds for the run";
    EXPECT_EQ(CredentialStore::read("changed"), QString("new-3"));

    CredentialStore::setBackend(CredentialStore::Backend::MemoryKeyring);
    LogCapture log;
    switch (back) {
      case Back::Store:
        EXPECT_TRUE(CredentialStore::store("later", "new-5"));
        break;
      case Back::Remove:
        EXPECT_TRUE(CredentialStore::remove("never"));
        break;
      case Back::LookupAgain:
        EXPECT_EQ(CredentialStore::lookupAgain("never").result, LookupResult::Absent);
        break;
    }
    EXPECT_FALSE(CredentialStore::outOfTime());
    EXPECT_FALSE(CredentialStore::hasUnsaved());
    EXPECT_EQ(CredentialStore::read("typed"), QString("new-1"));
    EXPECT_EQ(CredentialStore::lookup("cleared").result, LookupResult::Absent);
    EXPECT_EQ(CredentialStore::read("changed"), QString("new-3"));
    EXPECT_EQ(CredentialStore::lookup("gone").result, LookupResult::Absent);
    ASSERT_EQ(log.lines().size(), 1) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(log.lines().front().contains("answers again")) << log.lines().front().toStdString();
    EXPECT_FALSE(log.lines().front().contains("new-") || log.lines().front().contains("old-"));
  }
}

}  // namespace
