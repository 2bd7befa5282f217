// Account.plist as the login view keeps it: the eight entries, the password
// hash, the remembered password in the credential store, older files with
// clear values, and damaged files.
#include <gtest/gtest.h>

#include "LogCapture.h"
#include "ShellFixture.h"
#include "app/AccountPassword.h"
#include "app/AccountRecord.h"
#include "app/RememberedPassword.h"
#include "LinkTestSupport.h"

using shelltest::accountEntries;
using shelltest::remembered;
using shelltest::writeEntries;

namespace {

class AccountRecordTest : public shelltest::ShellTest {
 protected:
  // Keeps the record's password as a login does, and waits for the keyring.
  void keep(const AccountRecord& r) {
    // The callback only counts; RememberOffRemovesTheStoreEntry expects the count to stay 0 over a
    // store and a removal.
    keyring.keep(r, [this] { ++notKept; });
    // The keyring finishes later, from the event loop, so remembered() is meaningful only once
    // busy() has cleared. A failed assertion here leaves this helper, not the test that called it.
    ASSERT_TRUE(linktest::spinUntil([&] { return !keyring.busy(); }));
  }
  RememberedPassword keyring;
  int notKept = 0;
};

// The bytes of a literal that holds zero bytes, without its terminator.
template <size_t N>
QByteArray accountBytesOf(const char (&text)[N]) {
  // N includes the terminator, so N - 1 bytes are copied and zero bytes inside the literal
  // survive. Converted as a plain C string, the "garbage" case, which starts with \x00, would come
  // out empty.
  return QByteArray(text, N - 1);
}

// An account whose login and account passwords are the same clear text. The one argument sets both
// remember and auto-login, and m_bNeedShowHelp keeps its default.
AccountRecord sample(bool remember) {
  AccountRecord r;
  r.m_bCreateAccount = true;
  r.m_strAccountUserName = "admin";
  r.m_strAccountPassword = "s3cret";
  r.m_strUserName = "admin";
  r.m_strPassword = "s3cret";
  r.m_bRememberInfo = remember;
  r.m_bAutoLogin = remember;
  return r;
}

TEST(AccountPasswordTest, HashIsSaltedSelfDescribingAndVerifies) {
  const QString a = AccountPassword::hash("pass word"), b = AccountPassword::hash("pass word");
  EXPECT_TRUE(a.startsWith("$argon2id$"));
  // Equal passwords give different hashes because of the salt, so a stored hash can be checked
  // only through matches(), not by hashing again and comparing strings.
  EXPECT_NE(a, b);
  EXPECT_TRUE(AccountPassword::isHash(a));
  EXPECT_TRUE(AccountPassword::matches(a, "pass word"));
  EXPECT_FALSE(AccountPassword::matches(a, "Pass word"));
  EXPECT_FALSE(AccountPassword::matches(a, ""));
  EXPECT_FALSE(a.contains("pass"));
}

TEST(AccountPasswordTest, ClearValueFromAnOlderFileIsComparedExactly) {
  // A value that is not recognised as a hash is taken as the password itself, so case and a
  // trailing blank both count.
  EXPECT_FALSE(AccountPassword::isHash("letmein"));
  EXPECT_TRUE(AccountPassword::matches("letmein", "letmein"));
  EXPECT_FALSE(AccountPassword::matches("letmein", "LETMEIN"));
  EXPECT_FALSE(AccountPassword::matches("letmein", "letmein "));
}

TEST_F(AccountRecordTest, WriteStoresTheHashAnEmptyPasswordSlotAndTheRememberedPasswordInTheStore) {
  AccountRecord r = sample(true);
  ASSERT_TRUE(r.WriteAccountConfigure());
  const QStringList e = accountEntries();
  ASSERT_EQ(e.size(), 8);
  EXPECT_EQ(e[0], "1");
  EXPECT_EQ(e[1], "admin");
  EXPECT_TRUE(AccountPassword::isHash(e[2]));
  EXPECT_TRUE(AccountPassword::matches(e[2], "s3cret"));
  EXPECT_EQ(e[3], "admin");
  EXPECT_EQ(e[4], "");
  // Entries 5 to 7 are flags: sample(true) turned on remember and auto-login, and the help flag is
  // on by default.
  EXPECT_EQ(e.mid(5), (QStringList{"1", "1", "1"}));
  // Writing the record does not touch the credential store; the password arrives there only
  // through keep(), which is why the two steps are checked apart.
  EXPECT_FALSE(remembered().has_value()) << "the file alone";
  keep(r);
  EXPECT_EQ(remembered(), QString("s3cret"));
  QFile file(AccountRecord::path());
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_FALSE(file.readAll().contains("s3cret"));
  // Qt gives each class of user one hex digit of the permissions, so 0x0077 selects group and
  // others. A file with 0x6600, read and write for the owner, gives 0.
  EXPECT_EQ(QFile::permissions(AccountRecord::path()) & 0x0077, 0);

  AccountRecord back;
  ASSERT_TRUE(back.ReadAccountConfigure());
  EXPECT_TRUE(back.m_bCreateAccount);
  // Reading hands back the stored hash, not the clear password, so a record that was read must be
  // compared with matches().
  EXPECT_EQ(back.m_strAccountPassword, e[2]);
  EXPECT_EQ(back.m_strPassword, "") << "the keyring holds it";
  EXPECT_TRUE(back.passwordInStore());
  EXPECT_TRUE(back.m_bRememberInfo);
  EXPECT_TRUE(back.m_bAutoLogin);
}

TEST_F(AccountRecordTest, RememberOffRemovesTheStoreEntry) {
  AccountRecord r = sample(true);
  ASSERT_TRUE(r.WriteAccountConfigure());
  keep(r);
  // Only the flag changes; the second write and keep() must then take out the entry that the first
  // keep() stored.
  r.m_bRememberInfo = false;
  ASSERT_TRUE(r.WriteAccountConfigure());
  keep(r);
  EXPECT_FALSE(remembered().has_value());
  EXPECT_EQ(notKept, 0);
  AccountRecord back;
  ASSERT_TRUE(back.ReadAccountConfigure());
  EXPECT_EQ(back.m_strPassword, "");
}

TEST_F(AccountRecordTest, OlderFileWithClearValuesIsAcceptedAndMigratedAtTheNextWrite) {
  // Entries 2 and 4 hold the account password and the remembered password in clear text, where a
  // newly written file has a hash and an empty string.
  writeEntries(AccountRecord::path(), {"1", "old", "clear-pw", "old", "clear-pw", "1", "0", "1"});
  AccountRecord r;
  ASSERT_TRUE(r.ReadAccountConfigure());
  EXPECT_EQ(r.m_strAccountPassword, "clear-pw");
  EXPECT_EQ(r.m_strPassword, "clear-pw");
  EXPECT_TRUE(AccountPassword::matches(r.m_strAccountPassword, "clear-pw"));
  ASSERT_TRUE(r.WriteAccountConfigure());
  const QStringList e = accountEntries();
  ASSERT_EQ(e.size(), 8);
  EXPECT_TRUE(AccountPassword::matches(e[2], "clear-pw"));
  EXPECT_EQ(e[4], "");
  keep(r);
  EXPECT_EQ(remembered(), QString("clear-pw"));
}

TEST_F(AccountRecordTest, FlagsAreReadLikeTruthWords) {
  // Leading blanks, a sign and zeros are passed over before the deciding character: " 7" and "+2"
  // reach a nonzero digit and are on, "-0" and "00" reach none and are off. In "x1" the letter
  // comes first, so the digit does not count.
  const struct {
    const char* text;
    bool on;
  } cases[] = {{"1", true},   {"0", false},  {"YES", true}, {"no", false}, {"true", true}, {" 7", true},
               {"-0", false}, {"00", false}, {"", false},   {"x1", false}, {"+2", true}};
  for (const auto& c : cases) {
    writeEntries(AccountRecord::path(), {c.text});
    AccountRecord r;
    ASSERT_TRUE(r.ReadAccountConfigure());
    EXPECT_EQ(r.m_bCreateAccount, c.on) << c.text;
  }
}

TEST_F(AccountRecordTest, ShortFileIsReadAsFarAsItGoes) {
  // Three of the eight entries: indexes 0 to 2 fill their fields and the rest keep their defaults,
  // which is off for remember but on for help.
  writeEntries(AccountRecord::path(), {"1", "admin", "pw"});
  AccountRecord r;
  ASSERT_TRUE(r.ReadAccountConfigure());
  EXPECT_TRUE(r.m_bCreateAccount);
  EXPECT_EQ(r.m_strAccountUserName, "admin");
  EXPECT_EQ(r.m_strAccountPassword, "pw");
  EXPECT_EQ(r.m_strUserName, "");
  EXPECT_FALSE(r.m_bRememberInfo);
  EXPECT_TRUE(r.m_bNeedShowHelp);
}

TEST_F(AccountRecordTest, EntriesThatAreNotStringsLeaveTheirFields) {
  // The integer stands at index 1, the account user name's place. It must be skipped without
  // shifting the entries after it, so "pw" at index 2 still becomes the account password.
  platform::PlistValue::Array items = {platform::PlistValue::string("1"), platform::PlistValue::integer(5),
                                       platform::PlistValue::string("pw"), platform::PlistValue::array()};
  ASSERT_TRUE(platform::Plist::writeXml(AccountRecord::path(), platform::PlistValue::array(std::move(items))));
  AccountRecord r;
  // A value set beforehand tells a field that was left alone from one that was cleared.
  r.m_strAccountUserName = "kept";
  ASSERT_TRUE(r.ReadAccountConfigure());
  EXPECT_TRUE(r.m_bCreateAccount);
  EXPECT_EQ(r.m_strAccountUserName, "kept");
  EXPECT_EQ(r.m_strAccountPassword, "pw");
}

TEST_F(AccountRecordTest, UnreadableFilesCountAsNoAccountAndAreKeptAside) {
  const struct {
    const char* name;
    QByteArray bytes;
  } cases[] = {{"garbage", accountBytesOf("\x00\xff not a property list")},
               {"dictionary", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict/></plist>"},
               {"truncated", "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>1</str"}};
  for (const auto& c : cases) {
    // The copy of the previous case is removed first, so that the bytes compared below can only
    // come from this one.
    QFile::remove(AccountRecord::path() + ".unreadable");
    QFile file(AccountRecord::path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.bytes);
    file.close();
    AccountRecord r;
    EXPECT_FALSE(r.ReadAccountConfigure()) << c.name;
    EXPECT_FALSE(r.m_bCreateAccount) << c.name;
    QFile copy(AccountRecord::path() + ".unreadable");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly)) << c.name;
    EXPECT_EQ(copy.readAll(), c.bytes) << c.name;
  }
}

TEST_F(AccountRecordTest, AFolderInPlaceOfTheFileIsNoAccountAndAWriteFailsWithALogLine) {
  // A directory at the file's path makes both reading and replacing it fail, without depending on
  // the permissions of the user who runs the test.
  ASSERT_TRUE(QDir().mkpath(AccountRecord::path()));
  AccountRecord r = sample(true);
  EXPECT_FALSE(r.ReadAccountConfigure());
  LogCapture log;
  EXPECT_FALSE(r.WriteAccountConfigure());
  EXPECT_TRUE(log.lines().contains("cms.shell: Write failed")) << log.lines().join('\n').toStdString();
  EXPECT_FALSE(remembered().has_value());
  EXPECT_TRUE(QFileInfo(AccountRecord::path()).isDir());
}

}  // namespace

namespace {

// A damaged file that cannot be moved aside (every copy name is taken) is
// never replaced: the write is refused with its log line, and the damaged
// bytes stay where they are.
TEST_F(AccountRecordTest, ADamagedFileThatCannotBeMovedAsideIsNeverReplaced) {
  const QByteArray damaged = "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>1</str";
  QFile file(AccountRecord::path());
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write(damaged);
  file.close();
  // Folders take all hundred copy names: n = 1 gives ".unreadable", n = 2 gives ".unreadable-2",
  // and so on up to ".unreadable-100".
  for (int n = 1; n <= 100; ++n)
    ASSERT_TRUE(QDir().mkpath(AccountRecord::path() + ".unreadable" + (n == 1 ? QString() : QString("-%1").arg(n))));
  AccountRecord r = sample(false);
  EXPECT_FALSE(r.ReadAccountConfigure());
  // The record that failed to read is also the one written below, since it carries the knowledge
  // that the damaged file is still in place.
  EXPECT_TRUE(r.leftInPlace());
  LogCapture log;
  EXPECT_FALSE(r.WriteAccountConfigure());
  EXPECT_TRUE(log.lines().contains("cms.shell: Write failed")) << log.lines().join('\n').toStdString();
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll(), damaged);
}

}  // namespace
