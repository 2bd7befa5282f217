#pragma once

#include "platform/CredentialStore.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace platform {

// Keyring calls off the main thread, so that the window never waits for the
// keyring. Every worker of the process hands its calls to one thread
// ("keyring"), which makes them in the order asked, whichever worker asked:
// a clear asked after a store of the same entry comes after it. Each answer
// is handed to the main thread of the worker that asked, as it comes. The
// secrets pass through and are never logged. While the credential store
// keeps changes the keyring has not taken, the thread asks the keyring again
// every retry interval. When a worker goes, its lookups not begun are
// dropped and its answers not yet handed over too, but its stores and clears
// are still made; nothing waits for them then. At quit, FinishAtQuit gives
// them a bounded time.
class KeyringWorker {
 public:
  // How long the quit waits at most for the stores and clears asked.
  static constexpr int kQuitWaitMilliseconds = 3000;
  // How often a keyring that has not taken every change is asked again.
  static constexpr int kRetryMilliseconds = 5000;

  enum class Kind { Lookup, LookupAgain, Store, Remove };
  struct Answer {
    Kind kind = Kind::Lookup;
    QString key;
    // A lookup: what the keyring gave.
    std::optional<CredentialStore::Lookup> found;
    // A store: the secret it was asked to keep, and whether it holds it now
    // (a removal: whether nothing is left under the key).
    QString secret;
    bool stored = false;
  };
  // Runs on the main thread (the thread that made the worker).
  using Sink = std::function<void(const Answer&)>;

  explicit KeyringWorker(Sink sink);
  ~KeyringWorker();
  KeyringWorker(const KeyringWorker&) = delete;
  KeyringWorker& operator=(const KeyringWorker&) = delete;

  void Lookup(const QString& key);
  // A lookup that asks a keyring which ran out of time before once more.
  void LookupAgain(const QString& key);
  void Store(const QString& key, const QString& secret);
  void Remove(const QString& key);

  // At quit (main thread): lookups not begun are dropped; the stores and
  // clears asked, and the changes the store kept for the run, get at most
  // kQuitWaitMilliseconds to reach the keyring. A call that hangs is left to
  // itself; a clear not taken is kept for the next start (a store, which
  // holds a secret, is lost), and the keys of what the keyring has not taken
  // are logged in one line.
  static void FinishAtQuit();
  // At the start (main thread): the clears owed since an earlier run are
  // read and handed to the keyring on its thread, before the calls asked
  // after this one.
  static void SettleAtStart();
  // Tests: the interval of the retry (a negative one: the default).
  static void setRetryIntervalForTests(int milliseconds);
  // Tests: whether no call is queued or under way.
  static bool idleForTests();

  // What the keyring thread holds of a worker while its calls are queued.
  struct Client;

 private:
  void Ask(Kind kind, const QString& key, const QString& secret);

  std::shared_ptr<Client> m_client;
};

}  // namespace platform
