#pragma once

#include "platform/CredentialStore.h"

#include <QObject>
#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

// The device list's keyring calls on a thread of their own ("keyring"), so
// that a long list never holds up the window: each answer is handed to the
// main thread as it comes, in the order the jobs were asked. The secrets
// pass through and are never logged. When the worker goes, jobs not begun
// are dropped and the one under way is waited for (each keyring call has
// its own time limit); answers not yet handed over are dropped.
class KeyringWorker {
 public:
  struct Answer {
    QString key;
    // A lookup: what the keyring gave.
    std::optional<platform::CredentialStore::Lookup> found;
    // A store: the secret it was asked to keep, and whether it holds it now.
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
  void Store(const QString& key, const QString& secret);

 private:
  struct Job {
    QString key;
    std::optional<QString> secret;  // a store; none: a lookup
  };
  void Ask(Job job);
  void Run();
  static Answer Answered(const Job& job);

  Sink m_sink;
  QObject m_context;  // on the main thread; answers posted to it go with it
  std::mutex m_mutex;
  std::condition_variable m_wake;
  std::deque<Job> m_jobs;
  bool m_stop = false;
  std::thread m_thread;  // started with the first job
};
