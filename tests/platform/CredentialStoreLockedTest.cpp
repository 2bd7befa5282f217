#include "platform/CredentialStore.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <memory>

#include "LogCapture.h"
#include "TestEnvironment.h"

using platform::CredentialStore;
using LookupResult = CredentialStore::LookupResult;

namespace {

constexpr char kPassword[] = "cms-locked-test";
constexpr char kCollection[] = "/org/freedesktop/secrets/collection/login";

// A session bus and a keyring of this program's own: locking the run's
// shared keyring would disturb the test programs running beside this one.
// Both daemons are children of this process and stopped by it.
class PrivateKeyring {
 public:
  ~PrivateKeyring() {
    stopKeyring();
    if (m_bus.state() != QProcess::NotRunning) {
      m_bus.kill();
      m_bus.waitForFinished(5000);
    }
  }

  // Starts both; the empty text when they run, else why not.
  QString start() {
    if (QStandardPaths::findExecutable("gnome-keyring-daemon").isEmpty() ||
        QStandardPaths::findExecutable("dbus-daemon").isEmpty()) {
      return QStringLiteral("gnome-keyring-daemon or dbus-daemon missing");
    }
    if (!m_dir.isValid()) return QStringLiteral("no temporary folder");
    QDir().mkpath(m_dir.filePath("run"));
    QDir().mkpath(m_dir.filePath("data"));
    QFile::setPermissions(m_dir.filePath("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", m_dir.filePath("run").toUtf8());
    qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
    qunsetenv("DISPLAY");
    m_bus.start("dbus-daemon", {"--session", "--nofork", "--print-address=1"});
    if (!m_bus.waitForStarted(5000) || !m_bus.waitForReadyRead(5000)) return QStringLiteral("dbus-daemon did not start");
    const QByteArray address = m_bus.readLine().trimmed();
    if (address.isEmpty()) return QStringLiteral("dbus-daemon gave no address");
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    return startKeyring() ? QString() : QStringLiteral("gnome-keyring-daemon did not come up unlocked");
  }

  // A fresh daemon unlocks the keyring from its file with the password.
  bool startKeyring() {
    // The daemon reads the password from its input at once: it must be
    // there before it starts.
    const QString passwordFile = m_dir.filePath("password");
    QFile file(passwordFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(kPassword) < 0) return false;
    file.close();
    m_keyring = std::make_unique<QProcess>();
    m_keyring->setStandardInputFile(passwordFile);
    m_keyring->start("gnome-keyring-daemon", {"--foreground", "--unlock", "--components=secrets"});
    if (!m_keyring->waitForStarted(5000)) return false;
    for (int i = 0; i < 200; ++i) {
      if (lockedState() == "false") return true;
      QThread::msleep(25);
    }
    return false;
  }

  void stopKeyring() {
    if (!m_keyring || m_keyring->state() == QProcess::NotRunning) return;
    m_keyring->terminate();
    if (!m_keyring->waitForFinished(5000)) {
      m_keyring->kill();
      m_keyring->waitForFinished(5000);
    }
  }

  // Locks the collection as a screen locker would, through the service.
  bool lock() {
    return dbusSend({"/org/freedesktop/secrets", "org.freedesktop.Secret.Service.Lock",
                     QStringLiteral("array:objpath:%1").arg(kCollection)})
               .contains(kCollection) &&
           lockedState() == "true";
  }

  // "true" or "false", or empty when the service does not answer.
  QString lockedState() {
    const QString reply = dbusSend({kCollection, "org.freedesktop.DBus.Properties.Get",
                                    "string:org.freedesktop.Secret.Collection", "string:Locked"});
    if (reply.contains("boolean true")) return "true";
    if (reply.contains("boolean false")) return "false";
    return QString();
  }

  // The entry as another keyring client sees it.
  static QString lookUpWithSecretTool(const QString& key) {
    QProcess tool;
    tool.start("secret-tool", {"lookup", CredentialStore::keyAttribute(), key});
    if (!tool.waitForFinished(20000) || tool.exitCode() != 0) return QStringLiteral("<none>");
    return QString::fromUtf8(tool.readAllStandardOutput());
  }

 private:
  static QString dbusSend(QStringList arguments) {
    QProcess send;
    arguments.prepend("--dest=org.freedesktop.secrets");
    arguments.prepend("--print-reply");
    arguments.prepend("--session");
    send.start("dbus-send", arguments);
    if (!send.waitForFinished(10000)) return QString();
    return QString::fromUtf8(send.readAllStandardOutput());
  }

  QTemporaryDir m_dir;
  QProcess m_bus;
  std::unique_ptr<QProcess> m_keyring;
};

// A program of its own: the keyring connection, once made, lasts for the
// process, so the private bus must be the first one it sees.
TEST(CredentialStoreLocked, LockedCollectionIsTreatedAsOutOfReach) {
  PrivateKeyring keyring;
  const QString why = keyring.start();
  if (!why.isEmpty()) {
    if (testenv::servicesRequired()) FAIL() << why.toStdString();
    GTEST_SKIP() << why.toStdString();
  }
  int told = 0;
  CredentialStore::setUnavailableHandler([&] { ++told; });
  ASSERT_TRUE(CredentialStore::store("device-a", "old-a"));
  ASSERT_TRUE(CredentialStore::store("device-b", "old-b"));
  EXPECT_EQ(CredentialStore::lookup("device-a").result, LookupResult::Found);
  EXPECT_EQ(CredentialStore::lookup("device-c").result, LookupResult::Absent);
  ASSERT_TRUE(keyring.lock());

  LogCapture log;
  // A locked collection answers a lookup with nothing: that is no answer.
  EXPECT_EQ(CredentialStore::lookup("device-a").result, LookupResult::Unreachable);
  EXPECT_EQ(CredentialStore::lookup("device-c").result, LookupResult::Unreachable);
  EXPECT_EQ(CredentialStore::read("device-a"), std::nullopt);
  // Nothing is overwritten or removed; the new value holds for this run.
  EXPECT_FALSE(CredentialStore::store("device-a", "new-a"));
  EXPECT_EQ(CredentialStore::read("device-a"), QString("new-a"));
  EXPECT_FALSE(CredentialStore::remove("device-b"));
  EXPECT_EQ(told, 1);
  ASSERT_EQ(log.lines().size(), 1);
  EXPECT_TRUE(log.lines().front().contains("locked")) << log.lines().front().toStdString();
  EXPECT_FALSE(log.lines().front().contains("old-") || log.lines().front().contains("new-"));
  EXPECT_EQ(keyring.lockedState(), "true") << "the client never unlocks the keyring itself";

  keyring.stopKeyring();
  ASSERT_TRUE(keyring.startKeyring());
  EXPECT_EQ(PrivateKeyring::lookUpWithSecretTool("device-a"), "old-a");
  EXPECT_EQ(PrivateKeyring::lookUpWithSecretTool("device-b"), "old-b");
  CredentialStore::setUnavailableHandler(nullptr);
}

}  // namespace
