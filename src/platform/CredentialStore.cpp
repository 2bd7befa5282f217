// The keyring header comes first: the GLib headers it pulls in use names
// that Qt defines as macros.
#include <libsecret/secret.h>

#include "platform/CredentialStore.h"
#include "platform/ThreadName.h"

#include <QHash>
#include <QLoggingCategory>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

Q_LOGGING_CATEGORY(lcCredentials, "cms.platform.credentials", QtWarningMsg)

namespace platform {

namespace {

constexpr char kSchemaName[] = "org.cmsclient.Credential";
constexpr char kKeyAttribute[] = "cms-key";

struct State {
  std::mutex mutex;
  CredentialStore::Backend backend = CredentialStore::Backend::System;
  // Secrets the keyring could not take, kept for this run.
  QHash<QString, QString> memory;
  // The in-memory keyring's entries (and the silent one's).
  QHash<QString, QString> entries;
  bool noticeGiven = false;
  // Set once a keyring call ran into its time limit: the keyring is then
  // treated as out of reach until a call asked again gets an answer.
  bool timedOut = false;
  int stores = 0;
  std::function<void()> unavailableHandler;
  int allowance = -1;  // calls that may still answer; negative: every call
  std::condition_variable allowed;
};

// Never destroyed: a keyring thread left hanging at exit may still reach it.
State& state() {
  static State* held = new State;
  return *held;
}

const SecretSchema* schema() {
  static const SecretSchema held = [] {
    SecretSchema s{};
    s.name = kSchemaName;
    s.flags = SECRET_SCHEMA_NONE;
    s.attributes[0].name = kKeyAttribute;
    s.attributes[0].type = SECRET_SCHEMA_ATTRIBUTE_STRING;
    return s;
  }();
  return &held;
}

// How long a call held by a test waits for the test to let it go on.
constexpr std::chrono::seconds kHoldLimit{20};

void awaitAllowance() {
  State& s = state();
  std::unique_lock<std::mutex> lock(s.mutex);
  if (!s.allowed.wait_for(lock, kHoldLimit, [&s] { return s.allowance != 0; })) s.allowance = -1;
  if (s.allowance > 0) --s.allowance;
}

// A locked keyring may wait for a prompt that nobody answers; every call
// gets a time limit, after which it is cancelled from a watcher thread.
constexpr std::chrono::seconds kCallLimit{10};

class CallDeadline {
 public:
  CallDeadline() : m_cancellable(g_cancellable_new()), m_watcher([this] { watch(); }) {}
  ~CallDeadline() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_done = true;
    }
    m_wake.notify_all();
    m_watcher.join();
    if (g_cancellable_is_cancelled(m_cancellable)) {
      State& s = state();
      std::lock_guard<std::mutex> lock(s.mutex);
      s.timedOut = true;
    }
    g_object_unref(m_cancellable);
  }
  CallDeadline(const CallDeadline&) = delete;
  CallDeadline& operator=(const CallDeadline&) = delete;
  GCancellable* cancellable() const { return m_cancellable; }

 private:
  void watch() {
    nameThisThread(QStringLiteral("keyring watch"));
    std::unique_lock<std::mutex> lock(m_mutex);
    if (!m_wake.wait_for(lock, kCallLimit, [this] { return m_done; })) g_cancellable_cancel(m_cancellable);
  }

  GCancellable* m_cancellable;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_done = false;
  std::thread m_watcher;
};

struct ErrorHolder {
  GError* error = nullptr;
  ~ErrorHolder() {
    if (error) g_error_free(error);
  }
  QString text() const { return error ? QString::fromUtf8(error->message) : QString(); }
};

// Logs once per run that the keyring is out of reach, and tells the handler.
void noteUnavailable(const QString& reason) {
  std::function<void()> handler;
  {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.noticeGiven) return;
    s.noticeGiven = true;
    handler = s.unavailableHandler;
  }
  qCWarning(lcCredentials, "Keyring not reachable, secrets kept for this run only (%s)", qPrintable(reason));
  if (handler) handler();
}

// The backend a call goes to: while the keyring is out of time, only a call
// that asks again reaches it.
CredentialStore::Backend backend(bool askAgain = false) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.timedOut && !askAgain) return CredentialStore::Backend::Unavailable;
  return s.backend;
}

// The silent keyring's call: it ends as one past its time limit.
QString runOutOfTime() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.timedOut = true;
  return QStringLiteral("no answer in time");
}

// The keyring answered: it is in reach again for every call.
void answered() {
  State& s = state();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.timedOut) return;
    s.timedOut = false;
  }
  qCWarning(lcCredentials, "Keyring answers again");
}

// The two tables of secrets held in the process: the in-memory keyring's
// entries and the passwords kept for the run only.
using Table = QHash<QString, QString> State::*;

void putSecret(Table table, const QString& key, const QString& secret) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  (s.*table).insert(key, secret);
}

std::optional<QString> getSecret(Table table, const QString& key) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  const auto found = (s.*table).constFind(key);
  if (found == (s.*table).constEnd()) return std::nullopt;
  return *found;
}

void dropSecret(Table table, const QString& key) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  (s.*table).remove(key);
}

void keepInKeyring(const QString& key, const QString& secret) { putSecret(&State::entries, key, secret); }
std::optional<QString> fromKeyring(const QString& key) { return getSecret(&State::entries, key); }
void dropFromKeyring(const QString& key) { dropSecret(&State::entries, key); }
void keepInMemory(const QString& key, const QString& secret) { putSecret(&State::memory, key, secret); }
std::optional<QString> fromMemory(const QString& key) { return getSecret(&State::memory, key); }
void forget(const QString& key) { dropSecret(&State::memory, key); }

// Whether the collection that new secrets go to is locked. A locked
// collection answers lookups with nothing, without an error, and refuses or
// prompts for changes, so the keyring is then treated as out of reach. The
// state is read from the service on each call: the operator may unlock it at
// any time. A service without that collection is not locked.
bool keyringLocked(QString* reason) {
  constexpr char kService[] = "org.freedesktop.secrets";
  ErrorHolder error;
  CallDeadline deadline;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, deadline.cancellable(), &error.error);
  if (!bus) {
    *reason = error.text();
    return false;
  }
  GVariant* alias = g_dbus_connection_call_sync(bus, kService, "/org/freedesktop/secrets", "org.freedesktop.Secret.Service",
                                                "ReadAlias", g_variant_new("(s)", SECRET_COLLECTION_DEFAULT),
                                                G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, -1,
                                                deadline.cancellable(), &error.error);
  bool locked = false;
  if (alias) {
    const gchar* path = nullptr;
    g_variant_get(alias, "(&o)", &path);
    GVariant* reply = nullptr;
    if (g_strcmp0(path, "/") != 0) {
      reply = g_dbus_connection_call_sync(bus, kService, path, "org.freedesktop.DBus.Properties", "Get",
                                          g_variant_new("(ss)", "org.freedesktop.Secret.Collection", "Locked"),
                                          G_VARIANT_TYPE("(v)"), G_DBUS_CALL_FLAGS_NONE, -1, deadline.cancellable(),
                                          &error.error);
    }
    if (reply) {
      GVariant* value = nullptr;
      g_variant_get(reply, "(v)", &value);
      locked = g_variant_is_of_type(value, G_VARIANT_TYPE_BOOLEAN) && g_variant_get_boolean(value);
      g_variant_unref(value);
      g_variant_unref(reply);
    }
    g_variant_unref(alias);
  }
  g_object_unref(bus);
  *reason = locked ? QStringLiteral("keyring locked") : error.text();
  return locked;
}

// Whether the keyring can be used now; when not, the reason why.
bool keyringUsable(QString* reason) {
  const bool locked = keyringLocked(reason);
  return !locked && reason->isEmpty();
}

bool keyringStore(const QString& key, const QString& secret, QString* reason) {
  ErrorHolder error;
  CallDeadline deadline;
  const QByteArray label = QStringLiteral("Monitoring client secret %1").arg(key).toUtf8();
  const gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.constData(),
                                                 secret.toUtf8().constData(), deadline.cancellable(), &error.error, kKeyAttribute,
                                                 key.toUtf8().constData(), nullptr);
  *reason = error.text();
  return ok && !error.error;
}

std::optional<QString> keyringLookup(const QString& key, QString* reason) {
  ErrorHolder error;
  CallDeadline deadline;
  gchar* found = secret_password_lookup_sync(schema(), deadline.cancellable(), &error.error, kKeyAttribute,
                                             key.toUtf8().constData(), nullptr);
  *reason = error.text();
  if (!found) return std::nullopt;
  const QString secret = QString::fromUtf8(found);
  secret_password_free(found);
  return secret;
}

bool keyringClear(const QString& key, QString* reason) {
  ErrorHolder error;
  CallDeadline deadline;
  secret_password_clear_sync(schema(), deadline.cancellable(), &error.error, kKeyAttribute, key.toUtf8().constData(), nullptr);
  *reason = error.text();
  return !error.error;
}

}  // namespace

bool CredentialStore::store(const QString& key, const QString& secret) {
  awaitAllowance();
  {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    ++s.stores;
  }
  QString reason = QStringLiteral("no keyring service");
  switch (backend()) {
    case Backend::MemoryKeyring:
      keepInKeyring(key, secret);
      forget(key);
      return true;
    case Backend::System:
      if (keyringUsable(&reason) && keyringStore(key, secret, &reason)) {
        forget(key);
        return true;
      }
      break;
    case Backend::Silent:
      reason = runOutOfTime();
      break;
    case Backend::Unavailable:
      break;
  }
  keepInMemory(key, secret);
  noteUnavailable(reason);
  return false;
}

namespace {

CredentialStore::Lookup lookupIn(CredentialStore::Backend which, const QString& key) {
  using Backend = CredentialStore::Backend;
  using LookupResult = CredentialStore::LookupResult;
  if (std::optional<QString> held = fromMemory(key)) return {LookupResult::Found, *held};
  QString reason = QStringLiteral("no keyring service");
  bool locked = false;
  switch (which) {
    case Backend::MemoryKeyring: {
      answered();
      const std::optional<QString> found = fromKeyring(key);
      return found ? CredentialStore::Lookup{LookupResult::Found, *found} : CredentialStore::Lookup{};
    }
    case Backend::System:
      locked = keyringLocked(&reason);
      if (!locked && reason.isEmpty()) {
        std::optional<QString> found = keyringLookup(key, &reason);
        if (reason.isEmpty()) {
          answered();
          return found ? CredentialStore::Lookup{LookupResult::Found, *found} : CredentialStore::Lookup{};
        }
      }
      // A locked keyring answered all the same.
      if (locked) answered();
      break;
    case Backend::Silent:
      reason = runOutOfTime();
      break;
    case Backend::Unavailable:
      break;
  }
  noteUnavailable(reason);
  if (locked) return {LookupResult::Locked, QString()};
  return {CredentialStore::outOfTime() ? LookupResult::NoAnswer : LookupResult::Unreachable, QString()};
}

}  // namespace

CredentialStore::Lookup CredentialStore::lookup(const QString& key) {
  awaitAllowance();
  return lookupIn(backend(), key);
}

CredentialStore::Lookup CredentialStore::lookupAgain(const QString& key) {
  awaitAllowance();
  return lookupIn(backend(true), key);
}

bool CredentialStore::outOfTime() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.timedOut;
}

std::optional<QString> CredentialStore::read(const QString& key) {
  const Lookup found = lookup(key);
  if (found.result != LookupResult::Found) return std::nullopt;
  return found.secret;
}

bool CredentialStore::remove(const QString& key) {
  awaitAllowance();
  forget(key);
  QString reason = QStringLiteral("no keyring service");
  switch (backend()) {
    case Backend::MemoryKeyring:
      dropFromKeyring(key);
      return true;
    case Backend::System:
      if (keyringUsable(&reason) && keyringClear(key, &reason)) return true;
      break;
    case Backend::Silent:
      reason = runOutOfTime();
      break;
    case Backend::Unavailable:
      break;
  }
  noteUnavailable(reason);
  return false;
}

QString CredentialStore::schemaName() { return QString::fromLatin1(kSchemaName); }

QString CredentialStore::keyAttribute() { return QString::fromLatin1(kKeyAttribute); }

void CredentialStore::setUnavailableHandler(std::function<void()> handler) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.unavailableHandler = std::move(handler);
}

void CredentialStore::setBackend(Backend backend) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.backend = backend;
}

void CredentialStore::resetForTests() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.memory.clear();
  s.entries.clear();
  s.noticeGiven = false;
  s.timedOut = false;
  s.stores = 0;
  s.allowance = -1;
  s.allowed.notify_all();
}

void CredentialStore::allowCallsForTests(int calls) {
  State& s = state();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.allowance = calls < 0 ? -1 : calls;
  }
  s.allowed.notify_all();
}

int CredentialStore::storeCount() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.stores;
}

}  // namespace platform
