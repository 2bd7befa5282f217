/*
 * Gives tests helpers that write the client's preference files and read them back, and a fixture
 * that records what the application posts and shows. The helpers resolve paths through
 * platform::Paths at each call, so they belong inside a running test, after SetUp() has created
 * the folder. Account and device passwords are handled through the credential store, apart from
 * the lists on disk.
 */
#pragma once

// A private preferences folder, the in-memory keyring, recorded alerts, a
// hand-driven clock and a log of the application's notifications.
#include <QDir>
#include <QFile>
#include <QStringList>
#include <memory>

#include "ProcessStateGuard.h"
#include "TestEnvironment.h"
#include "app/AccountRecord.h"
#include "platform/CredentialStore.h"
#include "platform/ManualScheduler.h"
#include "platform/NotificationCenter.h"
#include "platform/Paths.h"
#include "platform/Plist.h"
#include "platform/RecordingAlertPresenter.h"

namespace shelltest {

inline QString prefs(const char* name) { return QDir(platform::Paths::preferencesDir()).filePath(name); }

// The entries of Account.plist as strings ("<not a string>" for others).
inline QStringList accountEntries() {
  QStringList out;
  const auto root = platform::Plist::readFile(AccountRecord::path());
  // A missing or unreadable file and a root that is no array give the same empty list, so an empty
  // result alone does not prove that the file exists.
  if (!root || !root->isArray()) return out;
  for (const auto& item : root->items()) out << (item.isString() ? item.toString() : QStringLiteral("<not a string>"));
  return out;
}

inline void writeEntries(const QString& path, const QStringList& entries) {
  platform::PlistValue::Array items;
  for (const QString& e : entries) items.push_back(platform::PlistValue::string(e));
  // ASSERT_TRUE returns from this helper only; the calling test is marked failed but runs on.
  ASSERT_TRUE(platform::Plist::writeXml(path, platform::PlistValue::array(std::move(items))));
}

// DeviceList.plist with devices on 127.0.0.1, user "admin", the password
// field empty (passwords are in the credential store).
struct ListedDevice {
  QString name;
  int port;
  QString uuid;
};
inline void writeDeviceList(std::initializer_list<ListedDevice> devices) {
  platform::PlistValue::Array list;
  for (const ListedDevice& d : devices) {
    platform::PlistValue::Array fields;
    for (const QString& v :
         {d.name, QString("127.0.0.1"), QString::number(d.port), QString("admin"), QString(), d.uuid}) {
      fields.push_back(platform::PlistValue::string(v));
    }
    list.push_back(platform::PlistValue::array(std::move(fields)));
  }
  ASSERT_TRUE(platform::Plist::writeXml(prefs("DeviceList.plist"), platform::PlistValue::array(std::move(list))));
}

// The local account "admin" / "pw", written as the login view writes it.
inline void writeAccount(bool remember, bool autoLogin) {
  AccountRecord r;
  r.m_bCreateAccount = true;
  r.m_strAccountUserName = r.m_strUserName = "admin";
  r.m_strAccountPassword = r.m_strPassword = "pw";
  r.m_bRememberInfo = remember;
  r.m_bAutoLogin = autoLogin;
  ASSERT_TRUE(r.WriteAccountConfigure());
  if (remember) {
    ASSERT_TRUE(platform::CredentialStore::store(AccountRecord::credentialKey(), "pw"));
  } else {
    // Removes what an earlier call with remember set may have stored, so remembered() does not see
    // an old password.
    platform::CredentialStore::remove(AccountRecord::credentialKey());
  }
}

inline std::optional<QString> remembered() { return platform::CredentialStore::read(AccountRecord::credentialKey()); }

class ShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    QDir().mkpath(platform::Paths::preferencesDir());
    auto& center = platform::NotificationCenter::instance();
    for (const char* name :
         {platform::NotificationCenter::kShowLiveMessage, platform::NotificationCenter::kResetAccount}) {
      // The handler captures this, and name by value, as the loop variable is gone when a
      // notification arrives.
      observers << center.addObserver(QString::fromLatin1(name), nullptr,
                                      [this, name] { posted << QString::fromLatin1(name); });
    }
  }
  void TearDown() override {
    // The notification center outlives the fixture; an observer left in it would append to a
    // destroyed list.
    for (int id : observers) platform::NotificationCenter::instance().removeObserver(id);
  }
  // The texts of the alerts shown so far.
  QStringList alertTexts() const {
    QStringList out;
    for (const auto& a : alerts->shown()) out << a.message;
    return out;
  }

  // Must stay the first member: clock and alerts are initialised from it, in declaration order,
  // and it is destroyed after them.
  ProcessStateGuard state{{.root = "shell"}};
  platform::ManualScheduler& clock = state.clock();
  platform::RecordingAlertPresenter* alerts = state.alerts();
  QStringList posted;
  QList<int> observers;
};

}  // namespace shelltest
