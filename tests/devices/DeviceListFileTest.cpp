// DeviceList.plist: its layout, passwords in the credential store, older
// files with clear passwords, the store unavailable, and malformed files.
#include "LinkTestSupport.h"
#include "LogCapture.h"
#include "TestEnvironment.h"
#include "ProcessStateGuard.h"
#include "devices/DeviceItem.h"
#include "devices/DeviceList.h"
#include "devices/DeviceListFile.h"
#include "devices/DeviceUUID.h"
#include "platform/CredentialStore.h"
#include "platform/Paths.h"
#include "platform/Plist.h"
#include "platform/PlistValue.h"
#include "platform/UnreadableCopy.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

using platform::CredentialStore;
using platform::PlistValue;

namespace {

// Exercises reading and writing of the device list file together with the credential store, which
// holds the passwords under the device ids. Tests put a plist in place or fill the list, run a
// read or a write, then compare three things: the list in memory, the file read back and the
// store's entries. Keyring work is finished on the event loop after a call returns, so checks that
// depend on it first wait until the file object is no longer busy. The later tests hold the
// keyring's calls back on purpose, to look at the state between a request and its answer.
PlistValue strings(std::initializer_list<QString> items) {
  PlistValue a = PlistValue::array();
  for (const QString& s : items) a.append(PlistValue::string(s));
  return a;
}

// Members are destroyed in reverse order: file goes first, then list, then the guard, so the
// guarded process state outlasts both objects that work under it.
class DeviceListFileTest : public ::testing::Test {
 protected:
  ProcessStateGuard state{{.root = "devicelist", .manualClock = false}};
  // Every test starts without a list file, which is what the missing-file and empty-list tests
  // build on.
  void SetUp() override {
    QFile::remove(DeviceListFile::path());
  }
  // A failed ASSERT here returns from this helper only; the test is marked failed but runs on.
  void writeFile(const PlistValue& root) { ASSERT_TRUE(platform::Plist::writeXml(DeviceListFile::path(), root)); }
  // A file that is missing or cannot be parsed gives a default PlistValue, so comparing whole
  // values is fine, while indexing into items() needs a file known to hold that many entries.
  PlistValue readBack() { return platform::Plist::readFile(DeviceListFile::path()).value_or(PlistValue()); }
  DeviceItem* add(const QString& name, const QString& password, const QString& uuid = QString()) {
    auto item = std::make_unique<DeviceItem>(uuid);
    item->setM_strDeviceName(name);
    item->setM_strDeviceAddress("10.0.0." + QString::number(list.count() + 1));
    item->setM_iDevicePort(8080);
    item->setM_strDeviceUserName("admin");
    item->setM_strDeviceUserPassword(password);
    return list.append(std::move(item));
  }

  // A write, once the keyring answered what it asked (on its own thread).
  bool save() {
    // The result speaks for the file alone. Stores and removals in the keyring may still be
    // running at this point, so the wait comes before the caller looks at the store.
    const bool written = file.SaveDeviceListToFile(list);
    answered();
    return written;
  }
  void answered() { EXPECT_TRUE(linktest::spinUntil([&] { return !file.keyringBusy(); })); }

  DeviceList list;
  DeviceListFile file;
};

}  // namespace

TEST_F(DeviceListFileTest, WritesSixStringsPerDeviceWithThePasswordInTheStore) {
  DeviceItem* a = add("Shop", "pw-a", "111");
  add("Yard", "", "222");
  ASSERT_TRUE(save());
  // The fifth string is the password slot. It stays in the layout as an empty string, for a device
  // with a password and for one without.
  const PlistValue want = PlistValue::array({strings({"Shop", "10.0.0.1", "8080", "admin", "", "111"}),
                                             strings({"Yard", "10.0.0.2", "8080", "admin", "", "222"})});
  EXPECT_EQ(readBack(), want);
  EXPECT_EQ(CredentialStore::read("111"), std::optional<QString>("pw-a"));
  // An empty password makes no entry at all, rather than an entry holding an empty text.
  EXPECT_FALSE(CredentialStore::read("222").has_value());
  QFile written(DeviceListFile::path());
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // The raw bytes are searched, so the password may not turn up anywhere in the file, not just in
  // its slot.
  EXPECT_FALSE(written.readAll().contains("pw-a"));
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(DeviceListFile::path()).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  DeviceList again;
  // This kind of read has the stored passwords in the items when it returns; the checks below
  // follow without a wait, unlike those after a background read.
  DeviceListFile().ReadDeviceListFromFile(again);
  ASSERT_EQ(again.count(), 2);
  EXPECT_EQ(again.at(0)->m_strDeviceUUID(), a->m_strDeviceUUID());
  EXPECT_EQ(again.at(0)->m_strDeviceUserPassword(), "pw-a");
  EXPECT_EQ(again.at(1)->m_strDeviceUserPassword(), "");
  EXPECT_EQ(again.at(1)->m_iDevicePort(), 8080);
}

TEST_F(DeviceListFileTest, EmptyListIsWrittenAsAnEmptyArray) {
  ASSERT_TRUE(save());
  EXPECT_EQ(readBack(), PlistValue::array());
}

TEST_F(DeviceListFileTest, OlderFilesClearPasswordIsReadThenMovedAndBlanked) {
  writeFile(PlistValue::array({strings({"Old", "cam.local", "80", "admin", "clear-pw", "333"})}));
  file.ReadDeviceListFromFile(list);
  answered();
  ASSERT_EQ(list.count(), 1);
  // The clear text stays usable in memory while it moves: the device can log in whether or not the
  // store has answered.
  EXPECT_EQ(list.at(0)->m_strDeviceUserPassword(), "clear-pw");
  ASSERT_TRUE(save());
  EXPECT_EQ(readBack().items()[0].items()[4].toString(), "");
  EXPECT_EQ(CredentialStore::read("333"), std::optional<QString>("clear-pw"));
}

TEST_F(DeviceListFileTest, EntriesOfDevicesNoLongerListedLeaveTheStore) {
  add("A", "pw-a", "1");
  DeviceItem* b = add("B", "pw-b", "2");
  ASSERT_TRUE(save());
  // The first write has to come before this, so that the store really holds an entry for "2".
  // Removing the device does not touch the store in this test's view; the write that follows is
  // what drops the entry.
  list.remove(b);
  ASSERT_TRUE(save());
  EXPECT_FALSE(CredentialStore::read("2").has_value());
  EXPECT_TRUE(CredentialStore::read("1").has_value());
}

TEST_F(DeviceListFileTest, StoreUnavailableKeepsTypedPasswordsOutOfTheFile) {
  CredentialStore::setBackend(CredentialStore::Backend::Unavailable);
  int told = 0;
  file.setPasswordNotKeptHandler([&] { ++told; });
  add("New", "typed-pw", "5");
  add("Also new", "typed-pw2", "6");
  // Two devices over two writes give four chances to tell the operator, and the count below must
  // still be one.
  ASSERT_TRUE(save());
  ASSERT_TRUE(save());
  EXPECT_EQ(readBack().items()[0].items()[4].toString(), "");
  EXPECT_EQ(list.at(0)->m_strDeviceUserPassword(), "typed-pw") << "kept for this run";
  EXPECT_EQ(readBack().items()[1].items()[4].toString(), "");
  EXPECT_EQ(told, 1) << "told once";
}

TEST_F(DeviceListFileTest, StoreUnavailableLeavesAnOlderClearValueUntilTheStoreTakesIt) {
  writeFile(PlistValue::array({strings({"Old", "cam.local", "80", "admin", "clear-pw", "333"}),
                               strings({"Other", "cam2.local", "80", "admin", "old-pw", "444"})}));
  CredentialStore::setBackend(CredentialStore::Backend::Unavailable);
  file.ReadDeviceListFromFile(list);
  answered();
  // The two devices now differ: 333 still has the password its file slot holds, while 444 has one
  // that was never in the file. The first may stay in clear, the second may not be written.
  list.at(1)->setM_strDeviceUserPassword("changed");
  ASSERT_TRUE(save());
  EXPECT_EQ(readBack().items()[0].items()[4].toString(), "clear-pw") << "not lost";
  EXPECT_EQ(readBack().items()[1].items()[4].toString(), "") << "a new password is never written in clear";
  // With a store again, one ordinary write catches up on both: the old clear value and the changed
  // password each get an entry, and the slot left in clear is blanked.
  CredentialStore::setBackend(CredentialStore::Backend::MemoryKeyring);
  ASSERT_TRUE(save());
  EXPECT_EQ(readBack().items()[0].items()[4].toString(), "");
  EXPECT_EQ(CredentialStore::read("333"), std::optional<QString>("clear-pw"));
  EXPECT_EQ(CredentialStore::read("444"), std::optional<QString>("changed"));
}

TEST_F(DeviceListFileTest, MalformedElementsAreSkippedWithALogLine) {
  PlistValue shortOne = strings({"Five", "a", "80", "u", "p"});
  PlistValue seven = strings({"Seven", "b", "81", "u", "", "700", "extra"});
  PlistValue withInt = PlistValue::array();
  // The port may be an integer as well as a string, so this entry is accepted with port 554
  // although its second and fifth strings are only fillers.
  for (int i = 0; i < 6; ++i) withInt.append(i == 2 ? PlistValue::integer(554) : PlistValue::string(i == 5 ? "801" : "x"));
  PlistValue badItems = PlistValue::array();
  badItems.append(PlistValue::string("NS"));
  badItems.append(PlistValue::integer(5));  // address not a string
  for (int i = 0; i < 4; ++i) badItems.append(PlistValue::string("901"));
  PlistValue nested = PlistValue::array({PlistValue::array(), PlistValue::string("a"), PlistValue::string("80"),
                                         PlistValue::string("u"), PlistValue::string(""), PlistValue::string("902")});
  // The port text is read leniently: the leading space and plus sign are passed over and reading
  // stops at the first letter, giving 123. An empty text, as in the next entry, gives 0 and does
  // not cost the device its place.
  PlistValue letters = strings({"Letters", "e", " +123abc", "u", "", "903"});
  PlistValue emptyPort = strings({"EmptyPort", "f", "", "u", "", "904"});
  writeFile(PlistValue::array({PlistValue::string("not an array"), shortOne, seven, withInt, badItems, nested,
                               PlistValue::dict(), letters, emptyPort}));
  LogCapture log;
  file.ReadDeviceListFromFile(list);
  answered();
  QStringList names;
  for (int i = 0; i < list.count(); ++i) names << list.at(i)->m_strDeviceName();
  // Of the nine elements four survive, in file order. An element needs at least six items with
  // strings where the name and address belong; a seventh item is ignored.
  EXPECT_EQ(names, (QStringList{"Seven", "x", "Letters", "EmptyPort"}));
  EXPECT_EQ(list.at(0)->m_iDevicePort(), 81);
  EXPECT_EQ(list.at(0)->m_strDeviceUUID(), "700");
  EXPECT_EQ(list.at(1)->m_iDevicePort(), 554);
  EXPECT_EQ(list.at(2)->m_iDevicePort(), 123);
  EXPECT_EQ(list.at(3)->m_iDevicePort(), 0);
  int skipped = 0;
  for (const QString& line : log.lines()) skipped += line.contains("skipped");
  // The other five are the bare string, the five-item array, the integer address, the array used
  // as a name and the dictionary, with one log line apiece.
  EXPECT_EQ(skipped, 5);
}

TEST_F(DeviceListFileTest, UnusableDeviceUUIDsAreReplaced) {
  // Three ways to be unusable: not digits, empty, and 49 digits where 48 is the limit. The devices
  // themselves are kept.
  writeFile(PlistValue::array({strings({"Dots", "a", "80", "u", "", "../../Documents"}),
                               strings({"Empty", "b", "80", "u", "", ""}),
                               strings({"Long", "c", "80", "u", "", QString(49, '1')}),
                               strings({"Good", "d", "80", "u", "", "123456"})}));
  file.ReadDeviceListFromFile(list);
  answered();
  ASSERT_EQ(list.count(), 4);
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(DeviceUUID::isValid(list.at(i)->m_strDeviceUUID()));
  EXPECT_NE(list.at(0)->m_strDeviceUUID(), list.at(1)->m_strDeviceUUID());
  EXPECT_EQ(list.at(3)->m_strDeviceUUID(), "123456");
  // The new ones are kept: the next start reads the same devices.
  DeviceList again;
  // No write was asked for above, so matching ids here prove that the read itself put the
  // replacements into the file. Otherwise each start would make new ids and lose the passwords
  // kept under the old ones.
  DeviceListFile().ReadDeviceListFromFile(again);
  ASSERT_EQ(again.count(), 4);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(again.at(i)->m_strDeviceUUID(), list.at(i)->m_strDeviceUUID());
}

TEST_F(DeviceListFileTest, ARepeatedDeviceUUIDIsReplacedSoNoTwoDevicesShareAPassword) {
  writeFile(PlistValue::array({strings({"Gate", "a", "80", "u", "secret", "777"}),
                               strings({"Yard", "b", "80", "u", "", "777"})}));
  file.ReadDeviceListFromFile(list);
  answered();
  ASSERT_EQ(list.count(), 2);
  EXPECT_EQ(list.at(0)->m_strDeviceUUID(), "777");
  EXPECT_NE(list.at(1)->m_strDeviceUUID(), "777");
  EXPECT_TRUE(DeviceUUID::isValid(list.at(1)->m_strDeviceUUID()));
  // Store entries are found by id. Had the second device kept 777, it would have been given the
  // first one's "secret".
  EXPECT_EQ(list.at(1)->m_strDeviceUserPassword(), "");
  DeviceList again;
  DeviceListFile().ReadDeviceListFromFile(again);
  ASSERT_EQ(again.count(), 2);
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(again.at(i)->m_strDeviceUUID(), list.at(i)->m_strDeviceUUID()) << i;
    EXPECT_EQ(again.at(i)->m_strDeviceUserPassword(), list.at(i)->m_strDeviceUserPassword()) << i;
  }
  EXPECT_EQ(again.at(0)->m_strDeviceUserPassword(), "secret");
}

TEST_F(DeviceListFileTest, MissingOrForeignFilesGiveAnEmptyList) {
  add("Stale", "", "1");
  // No file exists yet, and the device added above must go: a read replaces the list's content and
  // does not add to it.
  file.ReadDeviceListFromFile(list);
  answered();
  EXPECT_EQ(list.count(), 0);
  writeFile(PlistValue::dict());
  file.ReadDeviceListFromFile(list);
  answered();
  EXPECT_EQ(list.count(), 0);
  QFile f(DeviceListFile::path());
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write("<plist><array><array><string>broken");
  f.close();
  file.ReadDeviceListFromFile(list);
  answered();
  EXPECT_EQ(list.count(), 0);
}

TEST_F(DeviceListFileTest, FailedWriteIsLoggedAndLeavesTheList) {
  add("A", "pw", "1");
  QFile::remove(DeviceListFile::path());
  // A folder at the path makes the write fail whatever the permissions are, which would not hold
  // for a read-only file replaced by a new one.
  ASSERT_TRUE(QDir().mkpath(DeviceListFile::path()));  // a folder where the file should be
  LogCapture log;
  EXPECT_FALSE(save());
  EXPECT_TRUE(log.lines().join('\n').contains("Write server list failed"));
  EXPECT_EQ(list.count(), 1);
  QDir(DeviceListFile::path()).removeRecursively();
}

TEST_F(DeviceListFileTest, AWriteStoresOnlyThePasswordsTheStoreDoesNotHoldYet) {
  for (int i = 0; i < 100; ++i) add(QString("Device %1").arg(i), QString("pw-%1").arg(i), QString::number(5000 + i));
  ASSERT_TRUE(save());
  EXPECT_EQ(CredentialStore::storeCount(), 100);

  const struct {
    const char* what;
    std::function<void()> edit;
    int stores;
  } cases[] = {
      {"a new password", [&] { list.at(41)->setM_strDeviceUserPassword("changed"); }, 1},
      {"a renamed device", [&] { list.at(7)->setM_strDeviceName("Renamed"); }, 0},
      {"the same password typed again", [&] { list.at(8)->setM_strDeviceUserPassword("pw-8"); }, 0},
      {"a new device", [&] { add("Added", "pw-new", "6000"); }, 1},
      {"a deleted device", [&] { list.remove(list.at(0)); }, 0},
  };
  for (const auto& c : cases) {
    const int before = CredentialStore::storeCount();
    c.edit();
    ASSERT_TRUE(save()) << c.what;
    // The counter adds up stores and does not drop with removals: it goes 100, 101, 101, 101, 102,
    // 102, while the store ends with 100 entries.
    EXPECT_EQ(CredentialStore::storeCount() - before, c.stores) << c.what;
  }
  // The store holds what storing every device again would have left.
  EXPECT_FALSE(CredentialStore::read("5000").has_value());
  for (int i = 0; i < list.count(); ++i) {
    const DeviceItem* item = list.at(i);
    EXPECT_EQ(CredentialStore::read(item->m_strDeviceUUID()), std::optional<QString>(item->m_strDeviceUserPassword()));
  }
}

TEST_F(DeviceListFileTest, PasswordsTheStoreCouldNotTakeAreStoredAtTheNextWrite) {
  CredentialStore::setBackend(CredentialStore::Backend::Unavailable);
  add("A", "pw-a", "1");
  add("B", "pw-b", "2");
  ASSERT_TRUE(save());
  CredentialStore::resetForTests();
  CredentialStore::setBackend(CredentialStore::Backend::MemoryKeyring);
  // Only a name changes, on one device, so the two stores counted below are caused by the earlier
  // refusal and not by this edit.
  list.at(1)->setM_strDeviceName("B renamed");
  ASSERT_TRUE(save());
  EXPECT_EQ(CredentialStore::storeCount(), 2) << "both were held back";
  EXPECT_EQ(CredentialStore::read("1"), std::optional<QString>("pw-a"));
  ASSERT_TRUE(save());
  EXPECT_EQ(CredentialStore::storeCount(), 2) << "nothing left to store";
}

TEST_F(DeviceListFileTest, ClearPasswordsAreMovedToTheStoreAtOnceAndTheFileMadePrivate) {
  const struct {
    const char* what;
    CredentialStore::Backend backend;
    QString slotAfter;
  } cases[] = {
      {"the store takes it", CredentialStore::Backend::MemoryKeyring, ""},
      {"no store: nothing is lost", CredentialStore::Backend::Unavailable, "clear-pw"},
  };
  for (const auto& c : cases) {
    CredentialStore::resetForTests();
    CredentialStore::setBackend(c.backend);
    writeFile(PlistValue::array({strings({"Old", "cam.local", "80", "admin", "clear-pw", "333"}),
                                 strings({"New", "cam2.local", "80", "admin", "", "444"})}));
    // The file starts as 0644, readable by others. Both cases must end at 0600, even the one in
    // which the clear password has to stay.
    ASSERT_TRUE(QFile::setPermissions(DeviceListFile::path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                  QFileDevice::ReadGroup | QFileDevice::ReadOther));
    DeviceListFile reader;
    DeviceList read;
    reader.ReadDeviceListFromFile(read);
    // The slot is blanked only after the store has answered, so the file is looked at after this
    // wait.
    EXPECT_TRUE(linktest::spinUntil([&] { return !reader.keyringBusy(); })) << c.what;
    ASSERT_EQ(read.count(), 2) << c.what;
    EXPECT_EQ(read.at(0)->m_strDeviceUserPassword(), "clear-pw") << c.what;
    EXPECT_EQ(readBack().items()[0].items()[4].toString(), c.slotAfter) << c.what;
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(DeviceListFile::path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u) << c.what;
  }
}

TEST_F(DeviceListFileTest, ASkippedEntryLosesItsClearPasswordAtOnceAndKeepsTheRest) {
  PlistValue five = strings({"Five", "a", "80", "u", "clear-5"});
  PlistValue intAddress = PlistValue::array({PlistValue::string("Int"), PlistValue::integer(7), PlistValue::string("80"),
                                             PlistValue::string("u"), PlistValue::string("clear-i"),
                                             PlistValue::string("905")});
  PlistValue noPassword = strings({"Four", "b", "80", "u"});
  const PlistValue good = strings({"Good", "c", "80", "u", "", "906"});
  const struct {
    const char* what;
    PlistValue file;
    PlistValue after;
  } cases[] = {
      {"only skipped entries", PlistValue::array({five, noPassword}),
       PlistValue::array({strings({"Five", "a", "80", "u", ""}), noPassword})},
      {"beside a device", PlistValue::array({intAddress, good}),
       PlistValue::array({good, PlistValue::array({PlistValue::string("Int"), PlistValue::integer(7),
                                                   PlistValue::string("80"), PlistValue::string("u"),
                                                   PlistValue::string(""), PlistValue::string("905")})})},
  };
  for (const auto& c : cases) {
    writeFile(c.file);
    DeviceListFile reader;
    DeviceList read;
    reader.ReadDeviceListFromFile(read);
    // There is no wait here: a skipped entry makes no device to log into, and its slot is already
    // blank when the read returns.
    EXPECT_EQ(readBack(), c.after) << c.what;
    QFile written(DeviceListFile::path());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_FALSE(written.readAll().contains("clear-")) << c.what;
    // Later writes keep the skipped entries as they are now.
    ASSERT_TRUE(reader.SaveDeviceListToFile(read));
    EXPECT_EQ(readBack(), c.after) << c.what;
  }
  // A file whose skipped entries hold no password is left alone.
  writeFile(PlistValue::array({noPassword}));
  const QDateTime before = QFileInfo(DeviceListFile::path()).lastModified();
  // Written files come out as 0600, so an owner without write permission afterwards shows that the
  // file was neither replaced nor had its mode changed. This backs up the time stamp, which could
  // be too coarse to tell.
  ASSERT_TRUE(QFile::setPermissions(DeviceListFile::path(), QFileDevice::ReadOwner | QFileDevice::ReadGroup));
  file.ReadDeviceListFromFile(list);
  answered();
  EXPECT_EQ(QFileInfo(DeviceListFile::path()).lastModified(), before);
  EXPECT_EQ(QFileInfo(DeviceListFile::path()).permissions() & QFileDevice::WriteOwner, 0);
  ASSERT_TRUE(QFile::setPermissions(DeviceListFile::path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner));
}

TEST_F(DeviceListFileTest, FailedWritesGoToTheSaveFailedHandler) {
  add("A", "pw", "1");
  int failed = 0;
  file.setSaveFailedHandler([&] { ++failed; });
  ASSERT_TRUE(save());
  EXPECT_EQ(failed, 0);
  QFile::remove(DeviceListFile::path());
  ASSERT_TRUE(QDir().mkpath(DeviceListFile::path()));
  EXPECT_FALSE(save());
  // The second failure must reach the handler as well; nothing about the first one silences it.
  EXPECT_FALSE(save());
  EXPECT_EQ(failed, 2) << "every failure; telling once is the operator's alert's business";
  QDir(DeviceListFile::path()).removeRecursively();
}

// A long list read at start does not wait for the keyring: the devices are
// there at once, each password comes as the keyring answers for it, clear
// ones leave the file once the keyring has taken them, and a password the
// operator sets meanwhile is never replaced by a late answer.
TEST_F(DeviceListFileTest, ABackgroundReadFillsTheListAtOnceAndThePasswordsAsTheKeyringAnswers) {
  constexpr int kDevices = 1000;
  enum Kind { Clear, Kept, None };
  // By index modulo 3, devices 0, 3, 6 and so on have a clear password in the file, 1, 4, 7 one in
  // the store, and 2, 5, 8 none: 334, 333 and 333 of the thousand.
  const auto kind = [](int i) { return Kind(i % 3); };
  const auto uuid = [](int i) { return QString::number(50000 + i); };
  PlistValue entries = PlistValue::array();
  for (int i = 0; i < kDevices; ++i) {
    const QString n = QString::number(i);
    entries.append(strings({"Cam " + n, "10.1.0.1", "80", "admin", kind(i) == Clear ? "clear-" + n : "", uuid(i)}));
    if (kind(i) == Kept) { ASSERT_TRUE(CredentialStore::store(uuid(i), "kept-" + n)); }
  }
  writeFile(entries);
  int read = 0;
  file.setPasswordReadHandler([&](DeviceItem& item) {
    // The handler runs after the item's state has moved on, so code called from it can act on the
    // result.
    EXPECT_NE(item.passwordState(), DeviceItem::PasswordState::Reading);
    ++read;
  });
  // Zero holds back all keyring calls and -1 further down lets them through. The stores made in
  // the loop above had to come first.
  CredentialStore::allowCallsForTests(0);
  file.ReadDeviceListInBackground(list);
  ASSERT_EQ(list.count(), kDevices) << "the list is there before the keyring answers";
  for (int i = 0; i < kDevices; ++i) {
    const DeviceItem* item = list.at(i);
    const bool clear = kind(i) == Clear;
    EXPECT_EQ(item->m_strDeviceUserPassword(), clear ? "clear-" + QString::number(i) : "") << i;
    // Pending means that the password is known and waits to be stored; Reading means that the
    // store has yet to say whether there is one, so the empty text is not an answer.
    EXPECT_EQ(item->passwordState(), clear ? DeviceItem::PasswordState::Pending : DeviceItem::PasswordState::Reading)
        << i;
  }
  EXPECT_EQ(readBack().items()[0].items()[4].toString(), "clear-0") << "nothing is lost before the keyring has it";
  // Device 1 has "kept-1" in the store and its read is still outstanding. Setting a password now
  // makes that answer out of date, and it must be dropped when it arrives.
  list.at(1)->setM_strDeviceUserPassword("typed");

  CredentialStore::allowCallsForTests(-1);
  const auto fileHoldsClear = [&] {
    // This local hides the fixture's member of the same name within the lambda.
    const PlistValue file = readBack();
    for (const PlistValue& e : file.items())
      if (!e.items()[4].toString().isEmpty()) return true;
    return false;
  };
  // Answers are reported for the 666 devices without a clear password, less device 1, whose read
  // was overtaken: 2 * 1000 / 3 - 1 is 665. The file is polled too, as it loses its clear values
  // in a write after the stores.
  ASSERT_TRUE(linktest::spinUntil([&] { return read == 2 * kDevices / 3 - 1 && !fileHoldsClear(); }, 60000))
      << read << " answers";
  answered();
  for (int i = 0; i < kDevices; ++i) {
    const DeviceItem* item = list.at(i);
    const QString n = QString::number(i);
    const QString want = i == 1 ? "typed" : kind(i) == Clear ? "clear-" + n : kind(i) == Kept ? "kept-" + n : "";
    EXPECT_EQ(item->m_strDeviceUserPassword(), want) << i;
    // Devices without any password end as Stored too: the state says that the store and the item
    // agree, not that an entry exists.
    EXPECT_EQ(item->passwordState(), DeviceItem::PasswordState::Stored) << i;
  }
  EXPECT_EQ(CredentialStore::read(uuid(0)), std::optional<QString>("clear-0"));
  EXPECT_EQ(CredentialStore::read(uuid(1)), std::optional<QString>("typed")) << "the write after the answers stored it";
  EXPECT_EQ(readBack().items().size(), size_t(kDevices));
}

// A damaged file still holds devices' names, addresses and ports: it is
// moved aside as it is read, and the operator is told once where. A folder
// in its place cannot be moved and is never replaced.
TEST_F(DeviceListFileTest, AnUnreadableFileIsKeptBesideItBeforeAWriteReplacesIt) {
  writeFile(PlistValue::array({strings({"Gate", "10.0.0.9", "8000", "admin", "", "901"}),
                               strings({"Yard", "10.0.0.8", "8001", "admin", "", "902"})}));
  QFile whole(DeviceListFile::path());
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  const QByteArray good = whole.readAll();
  whole.close();
  QByteArray zeroed = good;
  // The zeros replace as many bytes as they overwrite, so the size stays right and only the
  // content is damaged.
  zeroed.replace(good.size() / 2, 64, QByteArray(64, '\0'));
  QByteArray tagLost = good;
  tagLost.replace(tagLost.indexOf("</array>"), 8, "");
  const struct {
    const char* what;
    QByteArray bytes;
  } cases[] = {
      {"cut in half", good.left(good.size() / 2)},
      {"64 bytes zeroed", zeroed},
      {"a tag lost", tagLost},
      {"over 4 MB", good + QByteArray(4 * 1024 * 1024 + 1, ' ')},
      {"a dictionary", "<plist><dict><key>a</key><string>b</string></dict></plist>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(DeviceListFile::path() + ".unreadable");
    QFile damaged(DeviceListFile::path());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write(c.bytes);
    damaged.close();
    DeviceListFile reader;
    DeviceList read;
    QStringList told;
    reader.setUnreadableHandler([&](const QString& keptAt) { told << keptAt; });
    reader.ReadDeviceListInBackground(read);
    EXPECT_EQ(read.count(), 0);
    EXPECT_TRUE(reader.startedUnreadable());
    // The handler has already run when the read returns, even for a background read, so the
    // operator can be told before any write.
    ASSERT_EQ(told, QStringList{DeviceListFile::path() + ".unreadable"});
    QFile copy(told.front());
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), c.bytes);
    EXPECT_EQ(copy.permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    copy.close();
    EXPECT_FALSE(QFileInfo::exists(DeviceListFile::path())) << "the file itself has moved aside";
    // The same bytes put back: a small file takes its earlier copy's name
    // again, a large one (not compared) the next free name.
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write(c.bytes);
    damaged.close();
    DeviceList again;
    DeviceListFile().ReadDeviceListFromFile(again);
    // The second name appears only for content above the comparison limit. A smaller file is found
    // equal to the copy already there and needs no further name.
    EXPECT_EQ(QFileInfo::exists(DeviceListFile::path() + ".unreadable-2"),
              c.bytes.size() > platform::UnreadableCopy::kMostComparedBytes);
    QFile::remove(DeviceListFile::path() + ".unreadable-2");
    // An Add writes the list; the copy stays.
    auto added = std::make_unique<DeviceItem>(QString("903"));
    added->setM_strDeviceName("New");
    read.append(std::move(added));
    // With the damaged file moved away the path is free, so this write succeeds and holds the new
    // device alone.
    ASSERT_TRUE(reader.SaveDeviceListToFile(read));
    EXPECT_EQ(readBack().items().size(), 1u);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), c.bytes);
  }
  // The write above left a regular file here, which has to go before a folder can take its place.
  QFile::remove(DeviceListFile::path());
  ASSERT_TRUE(QDir().mkpath(DeviceListFile::path()));
  QStringList told;
  file.setUnreadableHandler([&](const QString& keptAt) { told << keptAt; });
  file.ReadDeviceListFromFile(list);
  answered();
  EXPECT_EQ(told, QStringList{DeviceListFile::path()}) << "a folder stays where it is";
  add("New", "", "904");
  // The folder was reported under its own path, with no suffix. A write must then fail and leave
  // it, as whatever it contains has no copy elsewhere.
  EXPECT_FALSE(save());
  EXPECT_TRUE(QFileInfo(DeviceListFile::path()).isDir());
  QDir(DeviceListFile::path()).removeRecursively();
}

// Writes made while the keyring holds its calls reach it in the order made,
// whatever the answers: the entry ends as the last write left it, and the
// device counts as stored only once its last call answered.
TEST_F(DeviceListFileTest, StoresAndClearsOfOneEntryReachTheKeyringInTheOrderMade) {
  const struct {
    const char* what;
    QStringList passwords;  // one write after each
  } cases[] = {
      {"cleared, then stored", {"", "typed"}},
      {"stored, then cleared", {"typed", ""}},
      {"changed and changed back", {"first", "second", "first"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CredentialStore::resetForTests();
    ASSERT_TRUE(CredentialStore::store("77", "before"));
    list.clear();
    DeviceItem* item = add("Cam", "before", "77");
    // The item is set up as if its password had come from the store, so that the first write below
    // counts as a change from "before".
    item->setPasswordState(DeviceItem::PasswordState::Stored);
    CredentialStore::allowCallsForTests(0);
    for (const QString& password : c.passwords) {
      item->setM_strDeviceUserPassword(password);
      // The plain call is used instead of save(), which would wait for answers that are being held
      // back. The writes thus queue up several calls for one entry.
      ASSERT_TRUE(file.SaveDeviceListToFile(list));
    }
    EXPECT_EQ(item->passwordState(), DeviceItem::PasswordState::Pending);
    CredentialStore::allowCallsForTests(-1);
    answered();
    const QString last = c.passwords.last();
    // For "first", "second", "first" the entry must end as "first"; if the middle call landed
    // last, it would be "second". When the last password is empty, no entry may remain, even
    // though a store was queued before the removal.
    EXPECT_EQ(CredentialStore::read("77"), last.isEmpty() ? std::nullopt : std::optional<QString>(last));
    EXPECT_EQ(item->passwordState(), DeviceItem::PasswordState::Stored);
    EXPECT_EQ(readBack().items()[0].items()[4].toString(), "");
  }
}
