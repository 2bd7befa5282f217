/*
 * Funnels credential store calls from every worker in the process through one queue and one
 * detached thread. A worker wraps a request and its shared Client in a KeyringJob; runQueue takes
 * the jobs in order, and runJob makes the call and posts the answer to the Client's context, where
 * the sink runs. The queue mutex guards the jobs and the one under way and is released while a job
 * runs; the client mutex guards whether an answer may still be posted. FinishAtQuit reads the same
 * queue to learn what was left undone.
 */
#include "platform/KeyringWorker.h"

#include "platform/QueuedCall.h"
#include "platform/ThreadName.h"

#include <QLoggingCategory>
#include <QObject>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

Q_LOGGING_CATEGORY(lcKeyringWorker, "cms.platform.keyring", QtInfoMsg)

namespace platform {

// What the keyring thread shares with one worker: while it is alive, its
// answers go to its context on its thread.
struct KeyringWorker::Client {
  // Guards alive and context. runJob holds it while posting, so the destructor cannot delete the
  // context between the check and the post.
  std::mutex mutex;
  bool alive = true;
  QObject* context = nullptr;
  // Set once in the constructor before any job exists, so the posted call reads it without the
  // lock.
  Sink sink;
};

namespace {

struct KeyringJob {
  KeyringWorker::Kind kind = KeyringWorker::Kind::Lookup;
  QString key;
  QString secret;
  std::shared_ptr<KeyringWorker::Client> client;  // none: the store's kept changes are asked again
};

// A retry job carries the default kind Lookup, so the missing client has to be tested for it to
// count as a change.
bool isChange(const KeyringJob& job) {
  return !job.client || job.kind == KeyringWorker::Kind::Store || job.kind == KeyringWorker::Kind::Remove;
}

// The one keyring thread of the process and its queue. Never destroyed: the
// thread may be left in a call that hangs when the process ends.
struct KeyringQueue {
  std::mutex mutex;
  std::condition_variable wake;
  // Notified after each job, not only when the queue runs empty; a waiter has to test its own
  // condition.
  std::condition_variable idle;
  std::deque<KeyringJob> jobs;
  // The job running outside the lock, kept here so that FinishAtQuit and idleForTests still see
  // it.
  std::optional<KeyringJob> current;
  bool started = false;
  bool rearm = false;  // the retry interval changed
  int retryMilliseconds = KeyringWorker::kRetryMilliseconds;
};

KeyringQueue& keyringQueue() {
  static KeyringQueue* held = new KeyringQueue;
  return *held;
}

KeyringWorker::Answer answerTo(const KeyringJob& job) {
  KeyringWorker::Answer answer;
  answer.kind = job.kind;
  answer.key = job.key;
  switch (job.kind) {
    case KeyringWorker::Kind::Lookup:
      answer.found = CredentialStore::lookup(job.key);
      break;
    case KeyringWorker::Kind::LookupAgain:
      answer.found = CredentialStore::lookupAgain(job.key);
      break;
    case KeyringWorker::Kind::Store:
      answer.secret = job.secret;
      answer.stored = CredentialStore::store(job.key, job.secret);
      break;
    case KeyringWorker::Kind::Remove:
      answer.stored = CredentialStore::remove(job.key);
      break;
  }
  return answer;
}

// A lookup of a worker gone is not made; a change is, whoever asked it.
void runJob(const KeyringJob& job) {
  if (!job.client) return CredentialStore::retryUnsaved();
  KeyringWorker::Client& client = *job.client;
  // The lock covers only this check and is released before the keyring call, so a slow keyring
  // cannot hold up the worker's destructor.
  if (!isChange(job)) {
    std::lock_guard<std::mutex> lock(client.mutex);
    if (!client.alive) return;
  }
  KeyringWorker::Answer answer = answerTo(job);
  // Checked again because the worker may have gone during the call. The posted call holds the
  // Client by shared pointer, so the sink outlives the job.
  std::lock_guard<std::mutex> lock(client.mutex);
  if (!client.alive) return;
  PostQueued(client.context, [client = job.client, answer = std::move(answer)] {
    if (client->sink) client->sink(answer);
  });
}

// While the store keeps changes the keyring has not taken, an idle thread
// asks again every retry interval.
void runQueue() {
  nameThisThread(QStringLiteral("keyring"));
  KeyringQueue& q = keyringQueue();
  std::unique_lock<std::mutex> lock(q.mutex);
  for (;;) {
    if (q.jobs.empty()) {
      q.rearm = false;
      const auto ready = [&q] { return !q.jobs.empty() || q.rearm; };
      if (!CredentialStore::hasUnsaved()) {
        q.wake.wait(lock, ready);
      } else if (!q.wake.wait_for(lock, std::chrono::milliseconds(q.retryMilliseconds), ready)) {
        // Timed out with no job and no new interval: an empty job has no client, which makes
        // runJob retry the kept changes.
        q.jobs.push_back(KeyringJob{});
      }
      // Back to the top, because a changed interval wakes the thread with the queue still empty.
      continue;
    }
    // The job moves from the queue to current under one lock, so an observer finds it in one of
    // the two.
    q.current = std::move(q.jobs.front());
    q.jobs.pop_front();
    const KeyringJob job = *q.current;
    lock.unlock();
    runJob(job);
    lock.lock();
    q.current.reset();
    q.idle.notify_all();
  }
}

void enqueue(KeyringJob job) {
  KeyringQueue& q = keyringQueue();
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    q.jobs.push_back(std::move(job));
    // Tested under the lock, so two first callers cannot start two threads.
    if (!q.started) {
      q.started = true;
      std::thread(runQueue).detach();
    }
  }
  q.wake.notify_one();
}

}  // namespace

KeyringWorker::KeyringWorker(Sink sink) : m_client(std::make_shared<Client>()) {
  // Made here so that it belongs to the constructing thread. The worker must be destroyed on that
  // thread too, as Qt requires of its objects.
  m_client->context = new QObject;
  m_client->sink = std::move(sink);
}

// Answers already posted go with the context.
KeyringWorker::~KeyringWorker() {
  QObject* context = nullptr;
  {
    std::lock_guard<std::mutex> lock(m_client->mutex);
    m_client->alive = false;
    context = std::exchange(m_client->context, nullptr);
  }
  delete context;
}

void KeyringWorker::Lookup(const QString& key) { Ask(Kind::Lookup, key, {}); }

void KeyringWorker::LookupAgain(const QString& key) { Ask(Kind::LookupAgain, key, {}); }

void KeyringWorker::Store(const QString& key, const QString& secret) { Ask(Kind::Store, key, secret); }

void KeyringWorker::Remove(const QString& key) { Ask(Kind::Remove, key, {}); }

void KeyringWorker::Ask(Kind kind, const QString& key, const QString& secret) {
  enqueue({kind, key, secret, m_client});
}

void KeyringWorker::SettleAtStart() { enqueue(KeyringJob{}); }

void KeyringWorker::FinishAtQuit() {
  // Queued last, so the kept changes are tried once more after the calls already waiting.
  if (CredentialStore::hasUnsaved()) enqueue(KeyringJob{});
  KeyringQueue& q = keyringQueue();
  std::unique_lock<std::mutex> lock(q.mutex);
  std::erase_if(q.jobs, [](const KeyringJob& job) { return !isChange(job); });
  // A lookup under way does not hold up the quit; only changes count.
  const auto changesLeft = [&q] { return !q.jobs.empty() || (q.current && isChange(*q.current)); };
  q.idle.wait_for(lock, std::chrono::milliseconds(kQuitWaitMilliseconds), [&] { return !changesLeft(); });
  QStringList keys;
  QStringList clears;
  const auto note = [&](const KeyringJob& job) {
    // A retry job has no key of its own; its keys come from unsavedKeys below.
    if (!job.client || !isChange(job)) return;
    keys.append(job.key);
    if (job.kind == Kind::Remove) clears.append(job.key);
  };
  if (q.current) note(*q.current);
  for (const KeyringJob& job : q.jobs) note(job);
  lock.unlock();
  // A clear is made at the next start; a store holds a secret and is lost.
  CredentialStore::oweClears(clears);
  clears = CredentialStore::owedClearKeys();
  keys += CredentialStore::unsavedKeys();
  keys.removeDuplicates();
  if (keys.isEmpty()) return;
  QStringList lost;
  // With keys A and B and clears B and C, A is lost, B is owed and the count is 2; C is not in
  // keys and stays out of the message.
  for (const QString& key : std::as_const(keys))
    if (!clears.contains(key)) lost.append(key);
  QStringList owed;
  for (const QString& key : std::as_const(clears))
    if (keys.contains(key)) owed.append(key);
  const auto named = [](const QStringList& list) {
    return list.isEmpty() ? QStringLiteral("none") : list.join(QStringLiteral(", "));
  };
  // Both lists go in through one arg call, so a key containing a place marker such as %3 is not
  // expanded.
  qCWarning(lcKeyringWorker).noquote()
      << QStringLiteral("At quit the keyring has not taken %1 changes; these entries keep their old value: %2; "
                        "these are cleared at the next start: %3")
             .arg(keys.size())
             .arg(named(lost), named(owed));
}

void KeyringWorker::setRetryIntervalForTests(int milliseconds) {
  KeyringQueue& q = keyringQueue();
  {
    std::lock_guard<std::mutex> lock(q.mutex);
    q.retryMilliseconds = milliseconds < 0 ? kRetryMilliseconds : milliseconds;
    // Ends the wait under way, so the new interval applies at once instead of after the old one
    // runs out.
    q.rearm = true;
  }
  q.wake.notify_all();
}

// True does not mean the sinks have run: an answer may be posted and not yet delivered.
bool KeyringWorker::idleForTests() {
  KeyringQueue& q = keyringQueue();
  std::lock_guard<std::mutex> lock(q.mutex);
  return q.jobs.empty() && !q.current;
}

}  // namespace platform
