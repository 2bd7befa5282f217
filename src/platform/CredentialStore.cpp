// The keyring header comes first: the GLib headers it pulls in use names
// that Qt defines as macros.
#include <libsecret/secret.h>

#include "platform/CredentialStore.h"
#include "platform/Paths.h"
#include "platform/Plist.h"
#include "platform/PlistValue.h"
#include "platform/ThreadName.h"

#include <QFile>
#include <QHash>
#include <QLoggingCategory>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

Q_LOGGING_CATEGORY(lcCredentials, "cms.platform.credentials", QtWarningMsg)

namespace platform {

namespace {

constexpr char kSchemaName[] = "org.cmsclient.Credential";
constexpr char kKeyAttribute[] = "cms-key";
// The clears the keyring has not taken, kept across runs: the entries' keys
// only, never a secret.
constexpr char kOwedFileName[] = "KeyringClearsOwed.plist";
// A key longer than this in that file is no key of ours.
constexpr int kMaxOwedKeyLength = 4096;

// A change the keyring has not taken: a secret to store, or (none) a clear;
// earlier: a clear left over from an earlier run.
struct Unsaved {
  QString key;
  std::optional<QString> secret;
  quint64 serial = 0;
  bool earlier = false;
};

struct State {
  std::mutex mutex;
  CredentialStore::Backend backend = CredentialStore::Backend::System;
  // The changes the keyring has not taken, kept for this run in the order
  // asked (one per key: a later change on a key replaces the earlier one).
  std::vector<Unsaved> unsaved;
  quint64 serials = 0;
  bool handing = false;  // a thread is handing them to the keyring
  // The keys of the entries a clear is owed to since the keyring last took
  // a change of them, in the order asked, as the owed file holds them (a
  // store kept for the run does not settle it: it is lost at quit). Read
  // from the file at the first keyring call of the run; each change is
  // written under fileMutex, never under this mutex, by the thread that made
  // it, the newest version last.
  QStringList owed;
  quint64 owedVersion = 0;
  bool owedLoaded = false;
  std::mutex loadMutex;
  std::mutex fileMutex;
  quint64 owedWritten = 0;
  // The in-memory keyring's entries (and the silent one's).
  QHash<QString, QString> entries;
  // The outage has been logged, and told to the operator.
  bool noticeGiven = false;
  bool operatorTold = false;
  // Set once a keyring call failed or ran into its time limit: the keyring
  // is then treated as out of reach by lookups until a call gets an answer.
  bool timedOut = false;
  // A call failed: the keyring's connection (its session with a daemon that
  // may have gone since) is made anew before the next one.
  bool reconnect = false;
  int stores = 0;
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

// How a call to the keyring ended. Only a bus without the keyring's name
// (or no bus at all) is a machine without a keyring; any other error (a
// daemon gone in the middle of a call, no reply) is a keyring that did not
// answer, and may hold the secret.
enum class Reach { Answered, Locked, NoService, NoAnswer };

struct ErrorHolder {
  GError* error = nullptr;
  ~ErrorHolder() {
    if (error) g_error_free(error);
  }
  QString text() const { return error ? QString::fromUtf8(error->message) : QString(); }
  Reach reach() const {
    if (!error) return Reach::Answered;
    {
      State& s = state();
      std::lock_guard<std::mutex> lock(s.mutex);
      s.reconnect = true;
    }
    const bool noName = g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_SERVICE_UNKNOWN) ||
                        g_error_matches(error, G_DBUS_ERROR, G_DBUS_ERROR_NAME_HAS_NO_OWNER);
    return noName ? Reach::NoService : Reach::NoAnswer;
  }
};

// Logs once per outage that the keyring is out of reach.
void noteUnavailable(const QString& reason) {
  {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.noticeGiven) return;
    s.noticeGiven = true;
  }
  qCWarning(lcCredentials, "Keyring not reachable, secrets kept for this run only (%s)", qPrintable(reason));
}

// The backend a call goes to: while the keyring is out of time, only a call
// that asks again reaches it.
CredentialStore::Backend backend(bool askAgain) {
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

void markNoAnswer() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.timedOut = true;
}

void keepInKeyring(const QString& key, const QString& secret) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.entries.insert(key, secret);
}

std::optional<QString> fromKeyring(const QString& key) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  const auto found = s.entries.constFind(key);
  if (found == s.entries.constEnd()) return std::nullopt;
  return *found;
}

void dropFromKeyring(const QString& key) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.entries.remove(key);
}

QString owedPath() { return Paths::preferencesDir() + QLatin1Char('/') + QLatin1String(kOwedFileName); }

// Writes the owed clears as they stand now (none: the file goes), unless a
// newer version was written already. The caller holds no lock.
void writeOwed() {
  State& s = state();
  QStringList keys;
  quint64 version = 0;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    keys = s.owed;
    version = s.owedVersion;
  }
  std::lock_guard<std::mutex> writing(s.fileMutex);
  if (version <= s.owedWritten) return;
  s.owedWritten = version;
  const QString path = owedPath();
  if (keys.isEmpty()) {
    if (QFile::exists(path) && !QFile::remove(path))
      qCWarning(lcCredentials).noquote() << "The file of the keyring's owed clears could not be removed:" << path;
    return;
  }
  PlistValue list = PlistValue::array();
  for (const QString& key : keys) list.append(PlistValue::string(key));
  QString error;
  if (!Plist::writeXml(path, list, Plist::FileMode::Private, &error))
    qCWarning(lcCredentials).noquote() << "The clears owed to the keyring could not be written to" << path << error;
}

// Under the state's mutex: a clear of key is owed (true when that is new).
bool oweClearLocked(State& s, const QString& key) {
  if (s.owed.contains(key)) return false;
  s.owed.append(key);
  ++s.owedVersion;
  return true;
}

// Under the state's mutex: the keyring took a change of key, so no clear of
// it is owed any more (true when one was).
bool settleLocked(State& s, const QString& key) {
  if (s.owed.removeAll(key) == 0) return false;
  ++s.owedVersion;
  return true;
}

// The keys of the owed file; one that cannot be read counts as none, with
// one log line.
QStringList readOwed() {
  const QString path = owedPath();
  QStringList keys;
  if (!QFile::exists(path)) return keys;
  QString error;
  const std::optional<PlistValue> root = Plist::readFile(path, &error, 1024 * 1024);
  if (!root || !root->isArray()) {
    qCWarning(lcCredentials).noquote() << "The file of the keyring's owed clears could not be read:" << path
                                       << (root ? QStringLiteral("not a list") : error);
    return keys;
  }
  int skipped = 0;
  for (const PlistValue& item : root->items()) {
    const bool usable = item.isString() && !item.toString().isEmpty() && item.toString().size() <= kMaxOwedKeyLength;
    if (!usable) {
      ++skipped;
    } else if (!keys.contains(item.toString())) {
      keys.append(item.toString());
    }
  }
  if (skipped > 0) qCWarning(lcCredentials) << "The file of the keyring's owed clears held" << skipped << "unusable entries";
  return keys;
}

// At the first keyring call of the run, the clears owed since an earlier one
// come first, in the order asked: until the keyring takes them, their
// entries count as cleared.
void loadOwed() {
  State& s = state();
  std::lock_guard<std::mutex> loading(s.loadMutex);
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.owedLoaded) return;
  }
  const QStringList keys = readOwed();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.owedLoaded = true;
  std::vector<Unsaved> earlier;
  for (const QString& key : keys) {
    if (!oweClearLocked(s, key)) continue;
    if (std::none_of(s.unsaved.begin(), s.unsaved.end(), [&key](const Unsaved& u) { return u.key == key; }))
      earlier.push_back({key, std::nullopt, ++s.serials, true});
  }
  s.unsaved.insert(s.unsaved.begin(), earlier.begin(), earlier.end());
}

// Keeps a change for the run, in place of an earlier one on its key; a clear
// is also kept for the runs after it.
void keepUnsaved(const QString& key, std::optional<QString> secret) {
  State& s = state();
  bool write = false;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    std::erase_if(s.unsaved, [&key](const Unsaved& u) { return u.key == key; });
    if (!secret) write = oweClearLocked(s, key);
    s.unsaved.push_back({key, std::move(secret), ++s.serials});
  }
  if (write) writeOwed();
}

// The keyring took a change on key: an earlier one kept for it is void.
void dropUnsaved(const QString& key) {
  State& s = state();
  bool write = false;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    std::erase_if(s.unsaved, [&key](const Unsaved& u) { return u.key == key; });
    write = settleLocked(s, key);
  }
  if (write) writeOwed();
}

std::optional<Unsaved> unsavedFor(const QString& key) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  for (const Unsaved& u : s.unsaved)
    if (u.key == key) return u;
  return std::nullopt;
}

// Whether the collection that new secrets go to can take changes: Locked
// when it is locked. A locked collection answers lookups with nothing,
// without an error, and refuses or prompts for changes, so the keyring is
// then treated as out of reach. The state is read from the service on each
// call: the operator may unlock it at any time. A service without that
// collection is not locked.
Reach keyringReach(QString* reason) {
  constexpr char kService[] = "org.freedesktop.secrets";
  ErrorHolder error;
  CallDeadline deadline;
  GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, deadline.cancellable(), &error.error);
  if (!bus) {
    *reason = error.text();
    return g_error_matches(error.error, G_IO_ERROR, G_IO_ERROR_CANCELLED) ? Reach::NoAnswer : Reach::NoService;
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
  if (locked) {
    *reason = QStringLiteral("keyring locked");
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.reconnect = true;
    return Reach::Locked;
  }
  *reason = error.text();
  return error.reach();
}

// A keyring that failed may be a daemon started anew since: the session
// with the old one is dropped first.
void reconnectIfFailed() {
  State& s = state();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!std::exchange(s.reconnect, false)) return;
  }
  secret_service_disconnect();
}

Reach keyringStore(const QString& key, const QString& secret, QString* reason) {
  reconnectIfFailed();
  ErrorHolder error;
  CallDeadline deadline;
  const QByteArray label = QStringLiteral("Monitoring client secret %1").arg(key).toUtf8();
  const gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.constData(),
                                                 secret.toUtf8().constData(), deadline.cancellable(), &error.error, kKeyAttribute,
                                                 key.toUtf8().constData(), nullptr);
  *reason = error.text();
  if (!ok && !error.error) return Reach::NoAnswer;
  return error.reach();
}

std::optional<QString> keyringLookup(const QString& key, QString* reason, Reach* reach) {
  reconnectIfFailed();
  ErrorHolder error;
  CallDeadline deadline;
  gchar* found = secret_password_lookup_sync(schema(), deadline.cancellable(), &error.error, kKeyAttribute,
                                             key.toUtf8().constData(), nullptr);
  *reason = error.text();
  *reach = error.reach();
  if (!found) return std::nullopt;
  const QString secret = QString::fromUtf8(found);
  secret_password_free(found);
  return secret;
}

Reach keyringClear(const QString& key, QString* reason) {
  reconnectIfFailed();
  ErrorHolder error;
  CallDeadline deadline;
  secret_password_clear_sync(schema(), deadline.cancellable(), &error.error, kKeyAttribute, key.toUtf8().constData(), nullptr);
  *reason = error.text();
  return error.reach();
}

// One change handed to the backend: a secret stored, or (none) the entry
// cleared.
Reach change(CredentialStore::Backend which, const QString& key, const std::optional<QString>& secret, QString* reason) {
  using Backend = CredentialStore::Backend;
  *reason = QStringLiteral("no keyring service");
  switch (which) {
    case Backend::MemoryKeyring:
      if (secret) {
        keepInKeyring(key, *secret);
      } else {
        dropFromKeyring(key);
      }
      return Reach::Answered;
    case Backend::System: {
      const Reach reach = keyringReach(reason);
      if (reach != Reach::Answered) return reach;
      return secret ? keyringStore(key, *secret, reason) : keyringClear(key, reason);
    }
    case Backend::Silent:
      *reason = runOutOfTime();
      return Reach::NoAnswer;
    case Backend::Unavailable:
      break;
  }
  return Reach::NoService;
}

// Says once that the keyring took what was kept, and how much of it.
void tellBack(int stored, int cleared, int earlier) {
  if (stored + cleared == 0) {
    qCWarning(lcCredentials, "Keyring answers again");
  } else if (earlier == stored + cleared) {
    qCWarning(lcCredentials, "Keyring answers; the %d clears left over from an earlier run are made", earlier);
  } else if (earlier > 0) {
    qCWarning(lcCredentials,
              "Keyring answers again; the changes kept are in it (%d stored, %d cleared, %d of them left over from an "
              "earlier run)",
              stored, cleared, earlier);
  } else {
    qCWarning(lcCredentials, "Keyring answers again; the changes kept for this run are in it (%d stored, %d cleared)",
              stored, cleared);
  }
}

// Hands the changes kept for the run to the keyring, oldest first, until one
// is refused; once all are in after an outage, says so once. One thread at
// a time: another that finds it under way leaves it to that one. Until it
// is done (the outage's end told, the owed clears' file rewritten), the
// store counts as holding changes.
void handOverUnsaved() {
  State& s = state();
  CredentialStore::Backend which;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (s.handing) return;
    s.handing = true;
    which = s.backend;
  }
  int stored = 0;
  int cleared = 0;
  int earlier = 0;
  bool refused = false;
  for (;;) {
    Unsaved next;
    {
      std::lock_guard<std::mutex> lock(s.mutex);
      if (s.unsaved.empty()) break;
      next = s.unsaved.front();
    }
    QString reason;
    if (change(which, next.key, next.secret, &reason) != Reach::Answered) {
      refused = true;
      break;
    }
    (next.secret ? stored : cleared) += 1;
    earlier += next.earlier;
    std::lock_guard<std::mutex> lock(s.mutex);
    std::erase_if(s.unsaved, [&next](const Unsaved& u) { return u.serial == next.serial; });
    settleLocked(s, next.key);
  }
  bool back = false;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!refused && s.unsaved.empty()) {
      back = s.noticeGiven || stored + cleared > 0;
      s.noticeGiven = false;
      s.operatorTold = false;
      s.timedOut = false;
    }
  }
  if (back) tellBack(stored, cleared, earlier);
  writeOwed();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.handing = false;
}

// The keyring answered a call. What it has not taken yet goes to it now,
// unless the call was a plain lookup (which the main thread may make): the
// keyring thread's next call or retry hands it over.
void answered(bool handOver = true) {
  State& s = state();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    s.timedOut = false;
    if (!handOver || (!s.noticeGiven && s.unsaved.empty())) return;
  }
  handOverUnsaved();
}

// A store (a secret) or a clear (none); a keyring that did not answer before
// is asked again.
bool makeChange(const QString& key, const std::optional<QString>& secret) {
  QString reason;
  if (change(backend(true), key, secret, &reason) == Reach::Answered) {
    dropUnsaved(key);
    answered();
    return true;
  }
  keepUnsaved(key, secret);
  noteUnavailable(reason);
  return false;
}

CredentialStore::Lookup lookupIn(CredentialStore::Backend which, const QString& key, bool askAgain) {
  using Backend = CredentialStore::Backend;
  using LookupResult = CredentialStore::LookupResult;
  if (const std::optional<Unsaved> kept = unsavedFor(key)) {
    if (kept->secret) return {LookupResult::Found, *kept->secret};
    return {};
  }
  QString reason = QStringLiteral("no keyring service");
  Reach reach = Reach::NoService;
  switch (which) {
    case Backend::MemoryKeyring: {
      answered(askAgain);
      const std::optional<QString> found = fromKeyring(key);
      return found ? CredentialStore::Lookup{LookupResult::Found, *found} : CredentialStore::Lookup{};
    }
    case Backend::System:
      reach = keyringReach(&reason);
      if (reach == Reach::Answered) {
        std::optional<QString> found = keyringLookup(key, &reason, &reach);
        if (reach == Reach::Answered) {
          answered(askAgain);
          return found ? CredentialStore::Lookup{LookupResult::Found, *found} : CredentialStore::Lookup{};
        }
      }
      break;
    case Backend::Silent:
      reason = runOutOfTime();
      reach = Reach::NoAnswer;
      break;
    case Backend::Unavailable:
      break;
  }
  noteUnavailable(reason);
  switch (reach) {
    case Reach::Locked: {
      // A locked keyring answered all the same.
      State& s = state();
      std::lock_guard<std::mutex> lock(s.mutex);
      s.timedOut = false;
      return {LookupResult::Locked, QString()};
    }
    case Reach::NoAnswer:
      markNoAnswer();
      return {LookupResult::NoAnswer, QString()};
    case Reach::NoService:
    case Reach::Answered:
      break;
  }
  return {CredentialStore::outOfTime() ? LookupResult::NoAnswer : LookupResult::Unreachable, QString()};
}

}  // namespace

bool CredentialStore::store(const QString& key, const QString& secret) {
  loadOwed();
  awaitAllowance();
  {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    ++s.stores;
  }
  return makeChange(key, secret);
}

CredentialStore::Lookup CredentialStore::lookup(const QString& key) {
  loadOwed();
  awaitAllowance();
  return lookupIn(backend(false), key, false);
}

CredentialStore::Lookup CredentialStore::lookupAgain(const QString& key) {
  loadOwed();
  awaitAllowance();
  return lookupIn(backend(true), key, true);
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
  loadOwed();
  awaitAllowance();
  return makeChange(key, std::nullopt);
}

void CredentialStore::retryUnsaved() {
  loadOwed();
  if (!hasUnsaved()) return;
  awaitAllowance();
  handOverUnsaved();
}

bool CredentialStore::hasUnsaved() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return !s.unsaved.empty() || s.handing;
}

QStringList CredentialStore::unsavedKeys() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  QStringList keys;
  for (const Unsaved& u : s.unsaved) keys.append(u.key);
  return keys;
}

QStringList CredentialStore::owedClearKeys() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  return s.owed;
}

void CredentialStore::oweClears(const QStringList& keys) {
  if (keys.isEmpty()) return;
  loadOwed();
  State& s = state();
  bool write = false;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    for (const QString& key : keys) write = oweClearLocked(s, key) || write;
  }
  if (write) writeOwed();
}

bool CredentialStore::tellOperatorOnce() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (s.operatorTold) return false;
  s.operatorTold = true;
  return true;
}

QString CredentialStore::schemaName() { return QString::fromLatin1(kSchemaName); }

QString CredentialStore::keyAttribute() { return QString::fromLatin1(kKeyAttribute); }

void CredentialStore::setBackend(Backend backend) {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.backend = backend;
}

void CredentialStore::resetForTests() {
  restartForTests();
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.entries.clear();
}

void CredentialStore::restartForTests() {
  State& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.unsaved.clear();
  s.owed.clear();
  s.owedLoaded = false;
  s.noticeGiven = false;
  s.operatorTold = false;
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
