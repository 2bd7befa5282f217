#include "devices/KeyringWorker.h"

#include "platform/QueuedCall.h"
#include "platform/ThreadName.h"

KeyringWorker::KeyringWorker(Sink sink) : m_sink(std::move(sink)) {}

KeyringWorker::~KeyringWorker() {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_stop = true;
    m_jobs.clear();
  }
  m_wake.notify_all();
  if (m_thread.joinable()) m_thread.join();
}

void KeyringWorker::Lookup(const QString& key) { Ask({key, std::nullopt}); }

void KeyringWorker::Store(const QString& key, const QString& secret) { Ask({key, secret}); }

void KeyringWorker::Ask(Job job) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_jobs.push_back(std::move(job));
  }
  if (!m_thread.joinable()) m_thread = std::thread([this] { Run(); });
  m_wake.notify_one();
}

void KeyringWorker::Run() {
  platform::nameThisThread(QStringLiteral("keyring"));
  for (;;) {
    Job job;
    {
      std::unique_lock<std::mutex> lock(m_mutex);
      m_wake.wait(lock, [this] { return m_stop || !m_jobs.empty(); });
      if (m_stop) return;
      job = std::move(m_jobs.front());
      m_jobs.pop_front();
    }
    Answer answer = Answered(job);
    platform::PostQueued(&m_context, [this, answer = std::move(answer)] {
      if (m_sink) m_sink(answer);
    });
  }
}

KeyringWorker::Answer KeyringWorker::Answered(const Job& job) {
  Answer answer;
  answer.key = job.key;
  if (job.secret) {
    answer.secret = *job.secret;
    answer.stored = platform::CredentialStore::store(job.key, *job.secret);
  } else {
    answer.found = platform::CredentialStore::lookup(job.key);
  }
  return answer;
}
