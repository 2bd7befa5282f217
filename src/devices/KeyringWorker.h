#pragma once

#include "platform/CredentialStore.h"

#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// Keyring calls on a thread of their own ("keyring"), so that the window
// never waits for the keyring: each answer is handed to the main thread as
// it comes, in the order the jobs were asked. The secrets pass through and
// are never logged. When the worker goes, jobs not begun are dropped and the
// one under way is waited for at most kEndWaitMilliseconds: a keyring call
// that hangs (a prompt nobody answers, a daemon that stopped) is left to
// itself, so that quitting never waits on the keyring; answers not yet
// handed over are dropped.
class KeyringWorker {
 public:
  static constexpr int kEndWaitMilliseconds = 500;

  enum class Kind { Lookup, LookupAgain, Store, Remove };
  struct Answer {
    Kind kind = Kind::Lookup;
    QString key;
    // A lookup: what the keyring gave.
    std::optional<platform::CredentialStore::Lookup> found;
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

 private:
  struct Job {
    Kind kind = Kind::Lookup;
    QString key;
    QString secret;
  };
  // What the thread shares with the worker; it outlives a worker that left
  // its thread hanging.
  struct Shared {
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable ended;
    std::deque<Job> jobs;
    bool stop = false;
    bool finished = false;
  };
  void Ask(Job job);
  static void Run(const std::shared_ptr<Shared>& shared, KeyringWorker* owner);
  static Answer Answered(const Job& job);

  Sink m_sink;
  QObject m_context;  // on the main thread; answers posted to it go with it
  std::shared_ptr<Shared> m_shared = std::make_shared<Shared>();
  std::thread m_thread;  // started with the first job
};
