#include "playback/FolderReader.h"

#include "platform/QueuedCall.h"
#include "platform/ThreadName.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <QObject>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace playback {

namespace {

Q_LOGGING_CATEGORY(lcFolderReads, "cms.playback.folders", QtWarningMsg)

// What the reading threads share with the process; it outlives the
// registry, for a thread left to itself.
struct ReadingsShared {
  std::mutex lock;
  std::condition_variable ended;
  QObject* answers = nullptr;  // on the main thread; null once it has gone
};

// Answers are posted to this object, which goes with the application: from
// then on none is posted.
class AnswerPost : public QObject {
 public:
  explicit AnswerPost(std::shared_ptr<ReadingsShared> shared)
      : QObject(QCoreApplication::instance()), m_shared(std::move(shared)) {}
  ~AnswerPost() override {
    std::lock_guard<std::mutex> guard(m_shared->lock);
    m_shared->answers = nullptr;
  }

 private:
  std::shared_ptr<ReadingsShared> m_shared;
};

struct Reading {
  std::thread thread;
  std::shared_ptr<bool> ended;  // under ReadingsShared::lock
};

// The process's readings. As the process exits, it waits for those still
// under way at most kEndWaitMilliseconds and leaves the rest to themselves.
class Readings {
 public:
  ~Readings() { WaitFor(std::chrono::milliseconds(FolderReader::kEndWaitMilliseconds)); }

  static Readings& Of() {
    static Readings readings;
    return readings;
  }

  void Start(std::function<std::function<void()>()> job) {
    LetEndedGo();
    auto ended = std::make_shared<bool>(false);
    std::lock_guard<std::mutex> guard(shared->lock);
    if (!shared->answers) shared->answers = new AnswerPost(shared);
    running.push_back({std::thread([shared = shared, ended, job = std::move(job)] {
                         platform::nameThisThread(QStringLiteral("folder read"));
                         std::function<void()> answer = job();
                         std::lock_guard<std::mutex> guard(shared->lock);
                         if (shared->answers) platform::PostQueued(shared->answers, std::move(answer));
                         *ended = true;
                         shared->ended.notify_all();
                       }),
                       ended});
  }

  bool WaitFor(std::chrono::milliseconds bound) {
    std::vector<Reading> left;
    {
      std::unique_lock<std::mutex> guard(shared->lock);
      shared->ended.wait_for(guard, bound, [this] { return UnderWay() == 0; });
      left.swap(running);
    }
    bool allEnded = true;
    for (Reading& reading : left) {
      if (Ended(reading)) {
        reading.thread.join();
        continue;
      }
      allEnded = false;
      reading.thread.detach();
    }
    if (!allEnded) qCWarning(lcFolderReads) << "a folder is still being read; it is not waited for";
    return allEnded;
  }

 private:
  size_t UnderWay() const {  // under the lock
    return size_t(std::count_if(running.begin(), running.end(), [](const Reading& r) { return !*r.ended; }));
  }
  bool Ended(const Reading& reading) {
    std::lock_guard<std::mutex> guard(shared->lock);
    return *reading.ended;
  }
  // Joins the threads that have ended (each is at its last step).
  void LetEndedGo() {
    std::vector<Reading> ended;
    {
      std::lock_guard<std::mutex> guard(shared->lock);
      const auto firstEnded =
          std::stable_partition(running.begin(), running.end(), [](const Reading& r) { return !*r.ended; });
      ended.assign(std::make_move_iterator(firstEnded), std::make_move_iterator(running.end()));
      running.erase(firstEnded, running.end());
    }
    for (Reading& reading : ended) reading.thread.join();
  }

  std::shared_ptr<ReadingsShared> shared = std::make_shared<ReadingsShared>();
  std::vector<Reading> running;  // the main thread's
};

}  // namespace

void FolderReader::Start(std::function<std::function<void()>()> job) { Readings::Of().Start(std::move(job)); }

bool FolderReader::WaitForReadings(std::chrono::milliseconds bound) { return Readings::Of().WaitFor(bound); }

}  // namespace playback
