// The GLib headers come first: they use names that Qt defines as macros.
#include <gio/gio.h>

#include "PrivateKeyring.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QThread>

#include <csignal>
#include <cstring>

namespace {
// startKeyring() feeds this to the daemon and unlock() sends it over the bus, so both must use the
// same bytes; neither adds a newline or the closing zero.
constexpr char kPassword[] = "cms-locked-test";
// The daemon's --unlock option opens the login keyring, or creates it with the password given,
// which is why the lock, unlock and state calls all name this collection.
constexpr char kCollection[] = "/org/freedesktop/secrets/collection/login";

// A session bus that starts no service on its own. The standard one would
// start a keyring daemon, without the password, for the first call to the
// keyring's name that arrives before ours owns it; ours then gives way and
// the keyring stays locked.
constexpr char kBusConfig[] = R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";
}  // namespace

// The keyring daemon is a client of the bus and goes first. The temporary folder is the first
// member, so it is removed last, when neither daemon uses it any more.
PrivateKeyring::~PrivateKeyring() {
  stopKeyring();
  if (m_bus.state() != QProcess::NotRunning) {
    m_bus.kill();
    m_bus.waitForFinished(5000);
  }
}

QString PrivateKeyring::start() {
  if (QStandardPaths::findExecutable("gnome-keyring-daemon").isEmpty() ||
      QStandardPaths::findExecutable("dbus-daemon").isEmpty()) {
    return QStringLiteral("gnome-keyring-daemon or dbus-daemon missing");
  }
  if (!m_dir.isValid()) return QStringLiteral("no temporary folder");
  QDir().mkpath(m_dir.filePath("run"));
  QDir().mkpath(m_dir.filePath("data"));
  // The XDG rules want the runtime folder open to its owner alone.
  QFile::setPermissions(m_dir.filePath("run"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
  qputenv("XDG_RUNTIME_DIR", m_dir.filePath("run").toUtf8());
  // The daemon keeps its keyring files under this folder, so the user's own stay untouched and a
  // daemon started later finds the same keyring again.
  qputenv("XDG_DATA_HOME", m_dir.filePath("data").toUtf8());
  qunsetenv("DISPLAY");
  QFile config(m_dir.filePath("bus.conf"));
  if (!config.open(QIODevice::WriteOnly) || config.write(kBusConfig) < 0) return QStringLiteral("no bus configuration");
  config.close();
  // With --nofork the bus stays the process that m_bus holds, so the destructor's kill reaches it.
  // The address comes on standard output, which QProcess reads.
  m_bus.start("dbus-daemon", {"--config-file=" + config.fileName(), "--nofork", "--print-address=1"});
  if (!m_bus.waitForStarted(5000) || !m_bus.waitForReadyRead(5000)) return QStringLiteral("dbus-daemon did not start");
  const QByteArray address = m_bus.readLine().trimmed();
  if (address.isEmpty()) return QStringLiteral("dbus-daemon gave no address");
  // Set in this process's own environment: the keyring daemon, dbus-send and secret-tool inherit
  // it, and GLib reads it when it first connects.
  qputenv("DBUS_SESSION_BUS_ADDRESS", address);
  return startKeyring() ? QString() : QStringLiteral("gnome-keyring-daemon did not come up unlocked");
}

bool PrivateKeyring::startKeyring() {
  // The daemon reads the password from its input at once: it must be there
  // before it starts.
  const QString passwordFile = m_dir.filePath("password");
  QFile file(passwordFile);
  if (!file.open(QIODevice::WriteOnly) || file.write(kPassword) < 0) return false;
  file.close();
  // An earlier QProcess is destroyed here, which kills its daemon if it still runs, before the new
  // one starts.
  m_keyring = std::make_unique<QProcess>();
  m_keyring->setStandardInputFile(passwordFile);
  m_keyring->start("gnome-keyring-daemon", {"--foreground", "--unlock", "--components=secrets"});
  if (!m_keyring->waitForStarted(5000)) return false;
  // A loaded machine can take many seconds to bring the daemon up.
  QElapsedTimer waited;
  waited.start();
  // Ends early when the daemon dies. The time is checked between rounds only, and one
  // lockedState() may take 10 seconds, so the wait can run past 30.
  while (waited.elapsed() < 30000 && m_keyring->state() == QProcess::Running) {
    // An empty answer means the service is not there yet and "true" that it is still locked; both
    // go round again.
    if (lockedState() == "false") return true;
    QThread::msleep(25);
  }
  return false;
}

void PrivateKeyring::stopKeyring() {
  if (!m_keyring || m_keyring->state() == QProcess::NotRunning) return;
  m_keyring->terminate();
  // A daemon halted by SIGSTOP does not act on the request to end, so after 5 seconds SIGKILL does
  // it.
  if (!m_keyring->waitForFinished(5000)) {
    m_keyring->kill();
    m_keyring->waitForFinished(5000);
  }
}

void PrivateKeyring::signalKeyring(int signal) {
  // The state check matters: processId() is 0 without a process, and kill() with 0 signals this
  // program's whole process group.
  if (m_keyring && m_keyring->state() != QProcess::NotRunning) ::kill(static_cast<pid_t>(m_keyring->processId()), signal);
  // Only a killed daemon is waited for; after SIGSTOP or SIGCONT it lives on.
  if (signal == SIGKILL && m_keyring) m_keyring->waitForFinished(5000);
}

bool PrivateKeyring::lock() {
  // The reply lists the objects locked at once, so the collection's path must be in it; the
  // property is then read back to confirm.
  return dbusSend({"/org/freedesktop/secrets", "org.freedesktop.Secret.Service.Lock",
                   QStringLiteral("array:objpath:%1").arg(kCollection)})
             .contains(kCollection) &&
         lockedState() == "true";
}

// As the desktop's unlock dialog does: the password goes to the keyring
// daemon over a plain session of this process's bus connection.
bool PrivateKeyring::unlock() {
  constexpr char kService[] = "org.freedesktop.secrets";
  constexpr char kServicePath[] = "/org/freedesktop/secrets";
  GError* error = nullptr;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error);
  if (!bus) {
    g_clear_error(&error);
    return false;
  }
  bool ok = false;
  GVariant* opened = g_dbus_connection_call_sync(bus, kService, kServicePath, "org.freedesktop.Secret.Service",
                                                 "OpenSession", g_variant_new("(sv)", "plain", g_variant_new_string("")),
                                                 G_VARIANT_TYPE("(vo)"), G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error);
  if (opened) {
    GVariant* output = nullptr;
    const gchar* session = nullptr;
    // The session text is borrowed from opened, which must therefore live until the secret is
    // built; output is a reference of its own.
    g_variant_get(opened, "(v&o)", &output, &session);
    // The password's length leaves out the closing zero, which would otherwise count as part of
    // it.
    GVariant* secret = g_variant_new(
        "(o@ay@ays)", session, g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, "", 0, 1),
        g_variant_new_fixed_array(G_VARIANT_TYPE_BYTE, kPassword, std::strlen(kPassword), 1), "text/plain");
    // This interface is the GNOME daemon's own and needs no dialog. The call takes over the new
    // variants, secret included, so they are not released here.
    GVariant* reply = g_dbus_connection_call_sync(
        bus, kService, kServicePath, "org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface",
        "UnlockWithMasterPassword", g_variant_new("(o@(oayays))", kCollection, secret), nullptr,
        G_DBUS_CALL_FLAGS_NONE, 10000, nullptr, &error);
    ok = reply != nullptr;
    if (reply) g_variant_unref(reply);
    g_variant_unref(output);
    g_variant_unref(opened);
  }
  g_clear_error(&error);
  // Drops this call's reference only; GLib shares one session connection within the process.
  g_object_unref(bus);
  return ok && lockedState() == "false";
}

QString PrivateKeyring::lockedState() {
  const QString reply = dbusSend({kCollection, "org.freedesktop.DBus.Properties.Get",
                                  "string:org.freedesktop.Secret.Collection", "string:Locked"});
  if (reply.contains("boolean true")) return "true";
  if (reply.contains("boolean false")) return "false";
  return QString();
}

QString PrivateKeyring::lookUp(const QString& attribute, const QString& key) {
  QProcess tool;
  tool.start("secret-tool", {"lookup", attribute, key});
  // A finished lookup with an empty secret gives the empty text, so it can be told from a missing
  // entry. The output is not trimmed.
  if (!tool.waitForFinished(20000) || tool.exitCode() != 0) return QStringLiteral("<none>");
  return QString::fromUtf8(tool.readAllStandardOutput());
}

QString PrivateKeyring::dbusSend(QStringList arguments) {
  QProcess send;
  // Prepending builds the front of the command in reverse. Without --print-reply the tool would
  // not wait for an answer. Errors go to standard error, so a failed call yields empty text.
  arguments.prepend("--dest=org.freedesktop.secrets");
  arguments.prepend("--print-reply");
  arguments.prepend("--session");
  send.start("dbus-send", arguments);
  if (!send.waitForFinished(10000)) return QString();
  return QString::fromUtf8(send.readAllStandardOutput());
}
