/*
 * Each public call queues a job, and one thread, started by the first job, works through the queue
 * and posts every answer to m_context for the sink. The queue and the stop and finished flags sit
 * in a shared block under one mutex, because the thread may outlive its owner.
 */
#include "devices/KeyringWorker.h"

#include "devices/AppLog.h"
#include "platform/QueuedCall.h"
#include "platform/ThreadName.h"

#include <chrono>

KeyringWorker::KeyringWorker(Sink sink) : m_sink(std::move(sink)) {}

KeyringWorker::~KeyringWorker() {
  {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->stop = true;
    m_shared->jobs.clear();
  }
  m_shared->wake.notify_all();
  // With no job ever asked there is no thread to set finished, and the wait below would run its
  // full time.
  if (!m_thread.joinable()) return;
  bool ended = false;
  {
    std::unique_lock<std::mutex> lock(m_shared->mutex);
    ended = m_shared->ended.wait_for(lock, std::chrono::milliseconds(kEndWaitMilliseconds),
                                     [this] { return m_shared->finished; });
  }
  if (ended) {
    m_thread.join();
    return;
  }
  qCWarning(lcDevices) << "a keyring call is still under way; it is not waited for";
  // Destroying a joinable std::thread ends the process. The detached thread holds its own
  // reference to the shared block and sees stop before it would touch the owner.
  m_thread.detach();
}

void KeyringWorker::Lookup(const QString& key) { Ask({Kind::Lookup, key, {}}); }

void KeyringWorker::LookupAgain(const QString& key) { Ask({Kind::LookupAgain, key, {}}); }

void KeyringWorker::Store(const QString& key, const QString& secret) { Ask({Kind::Store, key, secret}); }

void KeyringWorker::Remove(const QString& key) { Ask({Kind::Remove, key, {}}); }

void KeyringWorker::Ask(Job job) {
  {
    std::lock_guard<std::mutex> lock(m_shared->mutex);
    m_shared->jobs.push_back(std::move(job));
  }
  if (!m_thread.joinable()) m_thread = std::thread([shared = m_shared, this] { Run(shared, this); });
  // A wake sent before the thread waits is not lost, as the wait checks the queue first.
  m_shared->wake.notify_one();
}

// The owner is reached only under the lock while it has not stopped: its
// destructor stops the thread under that lock before it goes.
void KeyringWorker::Run(const std::shared_ptr<Shared>& shared, KeyringWorker* owner) {
  platform::nameThisThread(QStringLiteral("keyring"));
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(shared->mutex);
      shared->wake.wait(lock, [&shared] { return shared->stop || !shared->jobs.empty(); });
      if (shared->stop) break;
      job = std::move(shared->jobs.front());
      shared->jobs.pop_front();
    }
    // Runs without the lock, so a slow keyring call blocks neither Ask nor the destructor.
    Answer answer = Answered(job);
    std::lock_guard<std::mutex> lock(shared->mutex);
    // The owner may have gone during the call. Holding the lock through the post keeps its
    // destructor from getting past setting stop.
    if (shared->stop) break;
    platform::PostQueued(&owner->m_context, [owner, answer = std::move(answer)] {
      if (owner->m_sink) owner->m_sink(answer);
    });
  }
  {
    std::lock_guard<std::mutex> lock(shared->mutex);
    shared->finished = true;
  }
  shared->ended.notify_all();
}

KeyringWorker::Answer KeyringWorker::Answered(const Job& job) {
  Answer answer;
  answer.kind = job.kind;
  answer.key = job.key;
  switch (job.kind) {
    case Kind::Lookup:
      answer.found = platform::CredentialStore::lookup(job.key);
      break;
    case Kind::LookupAgain:
      answer.found = platform::CredentialStore::lookupAgain(job.key);
      break;
    case Kind::Store:
      // Handed back so that the receiver can tell whether the password has changed since.
      answer.secret = job.secret;
      answer.stored = platform::CredentialStore::store(job.key, job.secret);
      break;
    case Kind::Remove:
      answer.stored = platform::CredentialStore::remove(job.key);
      break;
  }
  return answer;
}
