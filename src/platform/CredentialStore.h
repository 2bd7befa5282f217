#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// Secrets (device passwords, the remembered login) in the desktop keyring,
// through its synchronous calls, under a schema of ours; no Qt event loop
// runs inside. A change the keyring does not take (no keyring service, its
// collection locked, no answer) is kept for the run: a secret is answered
// from memory, a cleared entry as absent, and store() and remove() answer
// false. Nothing in the keyring is changed or removed while it is locked.
// What was kept is handed to the keyring, in the order asked, as soon as it
// answers again: at the next store or clear, or at retryUnsaved(). A clear
// is also kept across runs, in "KeyringClearsOwed.plist" in the preferences
// folder (mode 0600, the entries' keys only, never a secret), written by
// the thread that calls the store: read at the first call of the next run,
// its entries count as cleared until the keyring has taken the clears. A
// store kept for the run is never written to disk. Never call it from
// inside a device callback.
class CredentialStore {
 public:
  enum class LookupResult {
    Found,
    Absent,       // the keyring answered and holds nothing under the key
    Locked,       // the keyring is locked: the key may hold a secret
    Unreachable,  // there is no keyring service on the bus: it holds nothing
    NoAnswer,     // the keyring failed or ran out of time (now or before): it may hold a secret
  };
  struct Lookup {
    LookupResult result = LookupResult::Absent;
    QString secret;
  };

  // Stores the secret under key; true when the keyring holds it. A keyring
  // that did not answer before is asked again.
  static bool store(const QString& key, const QString& secret);
  // The secret under key: a change kept for this run, else the keyring's.
  // Once a call failed or ran out of time, the keyring counts as out of reach
  // and lookup() answers NoAnswer at once.
  static Lookup lookup(const QString& key);
  // The same, but a keyring that ran out of time before is asked again (it
  // may take up to the call limit): for the keyring's own threads, never the
  // main thread. An answer brings the keyring back for every call.
  static Lookup lookupAgain(const QString& key);
  // True while the keyring is out of reach because a call failed or ran out
  // of time (since its last answer).
  static bool outOfTime();
  // The secret under key, or nothing (absent or out of reach).
  static std::optional<QString> read(const QString& key);
  // Removes the entry; true when nothing is left under key. A keyring that
  // did not answer before is asked again.
  static bool remove(const QString& key);
  // Hands the changes kept for the run to the keyring, in the order asked,
  // while it takes them (for the keyring's threads: it may take up to the
  // call limit). Once all are in, it is logged once.
  static void retryUnsaved();
  // Whether some change is kept for the run only (or being handed over), and
  // the keys it is under.
  static bool hasUnsaved();
  static QStringList unsavedKeys();
  // The keys a clear is owed to, kept for the next run until the keyring
  // takes a change of them.
  static QStringList owedClearKeys();
  // Clears asked but never handed to the store (at quit): kept for the next
  // run as one the keyring did not take.
  static void oweClears(const QStringList& keys);
  // The attribute and schema names, so that other tools can find entries.
  static QString schemaName();
  static QString keyAttribute();

  // True for the first caller after the keyring became out of reach (until
  // it has taken every change kept since): that caller tells the operator,
  // so that one outage gives one alert whichever part meets it first. Main
  // thread. (The store itself logs the outage once.)
  static bool tellOperatorOnce();

  // Where the secrets go. Tests of other parts use the in-memory keyring
  // (behaves like a working keyring), the unavailable one, or the silent one
  // (holds the in-memory keyring's entries but answers no call: each ends as
  // a call past its time limit does), so that they never touch the desktop
  // keyring.
  enum class Backend { System, MemoryKeyring, Unavailable, Silent };
  static void setBackend(Backend backend);
  // Forgets every secret and change held in memory, the notices given and
  // the count of stores.
  static void resetForTests();
  // The same, but the in-memory keyring keeps its entries: the store starts
  // as at the next start of the client.
  static void restartForTests();
  // How many stores were asked for since the last reset (each is a
  // synchronous keyring call on the caller's thread).
  static int storeCount();
  // Tests: only the next `calls` calls answer (a negative count: all); a
  // later one waits until more are allowed. A call that waited kHoldLimit
  // ends the hold, so that a test that forgets to allow more only slows.
  static void allowCallsForTests(int calls);
};

}  // namespace platform
