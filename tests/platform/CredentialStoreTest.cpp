/*
 * Drives CredentialStore through its switchable backends: the real desktop keyring, one that
 * cannot be reached, one held in memory and one that never answers in time. The outage tests fill
 * the memory keyring, switch to a failing backend, make changes that the store can only keep for
 * the run, then switch back and check what reaches the keyring and when. The store is static, so
 * the fixture resets it around each test. A LogCapture is created just before the part whose log
 * lines are counted, which keeps lines from the preparation out.
 */
#include "platform/CredentialStore.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUuid>
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "TestEnvironment.h"
#include "platform/Paths.h"
#include "platform/Plist.h"

using platform::CredentialStore;

namespace {

// The entry as another keyring client sees it, or nothing.
std::optional<QString> lookUpWithSecretTool(const QString& key) {
  // Goes round the store's own code and its memory, so a match proves that the value really is in
  // the keyring under the attribute other programs search by.
  QProcess tool;
  tool.start("secret-tool", {"lookup", CredentialStore::keyAttribute(), key});
  // A tool that cannot be started, needs more than 20 seconds or reports failure counts as no
  // entry.
  if (!tool.waitForFinished(20000) || tool.exitCode() != 0) return std::nullopt;
  return QString::fromUtf8(tool.readAllStandardOutput());
}

class CredentialStoreTest : public ::testing::Test {
 protected:
  // The clears owed across runs go to a private preferences folder.
  void SetUp() override {
    // The folder is switched before the reset, so that nothing the store does with its files
    // touches the user's own preferences; TearDown goes the other way and leaves the folder until
    // last.
    platform::Paths::setRoot(testenv::scratchDir("credentials"));
    CredentialStore::resetForTests();
  }
  void TearDown() override {
    CredentialStore::setBackend(CredentialStore::Backend::System);
    CredentialStore::resetForTests();
    platform::Paths::setRoot(QString());
  }
};

TEST_F(CredentialStoreTest, RoundTripInTheDesktopKeyring) {
  // The real keyring is used only when the environment announces it as unlocked. Where services
  // are required the test fails instead of skipping, so a broken setup does not pass unnoticed.
  if (qEnvironmentVariable("CMS_KEYRING_UNLOCKED") != "1") {
    if (testenv::servicesRequired()) FAIL() << "no unlocked keyring announced (CMS_KEYRING_UNLOCKED)";
    GTEST_SKIP() << "no unlocked keyring announced";
  }
  // A random key keeps the test away from entries the keyring already holds, and from those of
  // other runs.
  const QString key = QUuid::createUuid().toString(QUuid::Id128);
  // Holds a two-byte UTF-8 letter, spaces and both kinds of quote, so wrong encoding or quoting on
  // the way would change it.
  const QString secret = QString::fromUtf8("p\xC3\xA4ss \"word\" 12;'");
  ASSERT_TRUE(CredentialStore::store(key, secret));
  EXPECT_EQ(CredentialStore::read(key), secret);
  EXPECT_EQ(lookUpWithSecretTool(key), secret);
  ASSERT_TRUE(CredentialStore::store(key, "second"));
  EXPECT_EQ(CredentialStore::read(key), QString("second"));
  EXPECT_TRUE(CredentialStore::remove(key));
  EXPECT_EQ(CredentialStore::read(key), std::nullopt);
  // read() gives nothing both for a missing entry and for a keyring that did not answer; only
  // lookup() tells the two apart.
  EXPECT_EQ(CredentialStore::lookup(key).result, CredentialStore::LookupResult::Absent);
  // Accepts either a failed lookup or a successful one without output.
  EXPECT_EQ(lookUpWithSecretTool(key).value_or(QString()), QString());
  EXPECT_TRUE(CredentialStore::remove(key)) << "nothing left is still success";
}

TEST_F(CredentialStoreTest, WithoutAKeyringTheRunKeepsTheValueAndTellsOnce) {
  CredentialStore::setBackend(CredentialStore::Backend::Unavailable);
  LogCapture log;
  // False means that the keyring did not take the value, not that it is lost: read() returns it
  // below from the run's own memory.
  EXPECT_FALSE(CredentialStore::store("device-1", "secret-one"));
  EXPECT_FALSE(CredentialStore::store("device-2", "secret-two"));
  EXPECT_EQ(CredentialStore::read("device-1"), QString("secret-one"));
  EXPECT_EQ(CredentialStore::read("device-3"), std::nullopt);
  EXPECT_EQ(CredentialStore::lookup("device-3").result, CredentialStore::LookupResult::Unreachable)
      << "a secret may be stored there: no answer is not an empty one";
  // Also false, since the keyring may still hold an entry, yet the run's own copy is gone at once.
  EXPECT_FALSE(CredentialStore::remove("device-1"));
  EXPECT_EQ(CredentialStore::read("device-1"), std::nullopt);
  EXPECT_TRUE(CredentialStore::tellOperatorOnce());
  EXPECT_FALSE(CredentialStore::tellOperatorOnce()) << "one outage, one alert";
  // Several calls failed by now, but the outage is logged once.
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
  // Switching the backend leaves the memory keyring's contents in place; "held" is found there
  // again further down.
  CredentialStore::setBackend(CredentialStore::Backend::Silent);
  EXPECT_EQ(CredentialStore::lookup("held").result, LookupResult::NoAnswer);
  EXPECT_TRUE(CredentialStore::outOfTime());
  EXPECT_FALSE(CredentialStore::store("other", "typed")) << "kept for the run";
  CredentialStore::setBackend(CredentialStore::Backend::MemoryKeyring);
  // The working backend is back, but the store remembers the timeout and does not ask. An ordinary
  // lookup therefore cannot end the outage, while lookupAgain() can.
  EXPECT_EQ(CredentialStore::lookup("held").result, LookupResult::NoAnswer) << "out of time: not asked";
  const CredentialStore::Lookup again = CredentialStore::lookupAgain("held");
  EXPECT_EQ(again.result, LookupResult::Found);
  EXPECT_EQ(again.secret, "secret");
  EXPECT_FALSE(CredentialStore::outOfTime());
  // Finding the keyring back must not drop what was typed during the outage.
  EXPECT_EQ(CredentialStore::read("other"), QString("typed"));
}

// The changes made while the keyring did not answer (stores, clears, several
// on one entry) reach it in the order asked as soon as it answers again,
// whichever call finds it back: one line says so, naming no secret. A clear
// it has not taken is not forgotten meanwhile.
TEST_F(CredentialStoreTest, AKeyringThatAnswersAgainTakesEveryChangeKeptForTheRun) {
  using LookupResult = CredentialStore::LookupResult;
  // The kind of call that first reaches the keyring after the outage; each must deliver the kept
  // changes.
  enum class Back { Store, Remove, LookupAgain };
  for (const Back back : {Back::Store, Back::Remove, Back::LookupAgain}) {
    SCOPED_TRACE(static_cast<int>(back));
    CredentialStore::resetForTests();
    CredentialStore::setBackend(CredentialStore::Backend::MemoryKeyring);
    ASSERT_TRUE(CredentialStore::store("cleared", "old-1"));
    ASSERT_TRUE(CredentialStore::store("changed", "old-2"));
    CredentialStore::setBackend(CredentialStore::Backend::Silent);
    // Replayed in order, these leave "typed" as new-1, "changed" as new-3 and neither "cleared"
    // nor "gone". Order matters: with its clear sent before its store, "gone" would end up as
    // new-4.
    EXPECT_FALSE(CredentialStore::store("typed", "new-1"));
    EXPECT_FALSE(CredentialStore::remove("cleared"));
    EXPECT_FALSE(CredentialStore::store("changed", "new-2"));
    EXPECT_FALSE(CredentialStore::store("changed", "new-3"));
    EXPECT_FALSE(CredentialStore::store("gone", "new-4"));
    EXPECT_FALSE(CredentialStore::remove("gone"));
    EXPECT_EQ(CredentialStore::lookup("cleared").result, LookupResult::Absent) << "the clear asked holds for the run";
    EXPECT_EQ(CredentialStore::read("changed"), QString("new-3"));

    CredentialStore::setBackend(CredentialStore::Backend::MemoryKeyring);
    // Created after the silent phase, so the line logged when the keyring stopped answering is not
    // counted.
    LogCapture log;
    // The keys used here appear in none of the kept changes, so the results checked below come
    // from the replay and not from this call.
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

// The file of the clears owed across runs is outside input: an entry that
// is no usable key is skipped and a file that is no list owes nothing, each
// with one line; a usable key counts as cleared at the next run.
TEST_F(CredentialStoreTest, TheOwedClearsFileIsOutsideInput) {
  const QString path = platform::Paths::preferencesDir() + "/KeyringClearsOwed.plist";
  const struct {
    const char* what;
    // The "no list" bytes start with a zero byte, which would end a plain C string, so their
    // length is given: 2 bytes and 10 characters make 12.
    QByteArray bytes;
    // What a lookup of k1 must give after the restart: Absent where the file names it as owed,
    // Found where the file is unusable and so owes nothing.
    CredentialStore::LookupResult k1;
    const char* logged;
  } cases[] = {
      {"unusable entries",
       platform::Plist::toXml(platform::PlistValue::array(
           {platform::PlistValue::string("k1"), platform::PlistValue::integer(5), platform::PlistValue::string(""),
            platform::PlistValue::string(QString(5000, 'x')), platform::PlistValue::string("k1")})),
       CredentialStore::LookupResult::Absent, "3 unusable entries"},
      {"no list", QByteArray("\x00\xffnot a list", 12), CredentialStore::LookupResult::Found, "could not be read"},
      {"a dictionary", platform::Plist::toXml(platform::PlistValue::dict()), CredentialStore::LookupResult::Found,
       "not a list"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CredentialStore::resetForTests();
    CredentialStore::setBackend(CredentialStore::Backend::MemoryKeyring);
    // The secret is really in the keyring, so Absent below can only come from the owed clear.
    ASSERT_TRUE(CredentialStore::store("k1", "secret-1"));
    QDir().mkpath(platform::Paths::preferencesDir());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.bytes);
    // Closed before the restart so that all bytes are on disk when the store reads the file.
    file.close();
    // Stands for the next run of the program: what the run had in memory is dropped and the file
    // counts again, while the keyring keeps its entries, as the Found cases show.
    CredentialStore::restartForTests();
    LogCapture log;
    EXPECT_EQ(CredentialStore::lookup("k1").result, c.k1);
    ASSERT_EQ(log.lines().size(), 1) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(log.lines().front().contains(c.logged)) << log.lines().front().toStdString();
    // Lets the store carry out what it owes. Afterwards k1 must be gone in the first case and
    // still readable in the other two, so a damaged file never costs a stored secret.
    CredentialStore::retryUnsaved();
    EXPECT_EQ(CredentialStore::read("k1").has_value(), c.k1 == CredentialStore::LookupResult::Found);
  }
}

}  // namespace
