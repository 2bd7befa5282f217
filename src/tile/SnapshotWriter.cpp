#include "tile/SnapshotWriter.h"

#include "media/DiskGate.h"
#include "platform/ThreadName.h"
#include "tile/TileLog.h"
#include "tile/TilePaths.h"

#include <QFile>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fcntl.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace tile {

namespace {

struct SnapshotJob {
  QByteArray bitmap;
  SnapshotWriter::Request request;
  std::shared_ptr<SnapshotWriter::Outcome> outcome;
};

// Writes all of bytes at fd; the system's error, 0 when all went.
int WriteAll(int fd, const QByteArray& bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    media::DiskGate::Pass();
    const ssize_t got = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (got > 0) {
      done += got;
    } else if (got < 0 && errno == EINTR) {
      continue;
    } else {
      return got < 0 ? errno : EIO;
    }
  }
  return 0;
}

// Gives the written hidden file its name: the first free second from the
// one asked for. A hard link never replaces a name that is there. The
// system's error, 0 when it has a name in *path.
int NameSnapshot(const QByteArray& hidden, const SnapshotWriter::Request& request, QString* path) {
  for (int i = 0; i < SnapshotWriter::kMaxNameTries; ++i) {
    const QString name = TilePaths::SnapshotPath(request.folder, request.channel, request.second + i);
    media::DiskGate::Pass();
    if (::link(hidden.constData(), QFile::encodeName(name).constData()) == 0) {
      *path = name;
      return 0;
    }
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

void SaveSnapshot(const SnapshotJob& job) {
  const SnapshotWriter::Request& request = job.request;
  int error = 0;
  if (const QString unmade = TilePaths::MakeFolder(request.folder, &error); !unmade.isEmpty()) {
    qCWarning(lcTile) << "snapshot not saved: the folder" << unmade << "cannot be made";
    job.outcome->Failed(DiskFailure::FolderNotMade(unmade, error));
    return;
  }
  QByteArray hidden = QFile::encodeName(request.folder + ".snapshot-XXXXXX");
  media::DiskGate::Pass();
  const int fd = ::mkostemp(hidden.data(), O_CLOEXEC);
  QString path;
  if (fd < 0) {
    error = errno;
  } else {
    error = WriteAll(fd, job.bitmap);
    media::DiskGate::Pass();
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0) error = NameSnapshot(hidden, request, &path);
    media::DiskGate::Pass();
    ::unlink(hidden.constData());  // the snapshot keeps its own name
  }
  if (error != 0) {
    const DiskFailure failure = DiskFailure::Of(error, request.folder, request.folder);
    qCWarning(lcTile) << "snapshot could not be written in" << request.folder << "-" << failure.Reason();
    job.outcome->Failed(failure);
    return;
  }
  qCInfo(lcTile) << "snapshot" << path;
  job.outcome->Written(path);
}

// The thread runs while there are snapshots to write and ends with the
// last; the next snapshot starts another.
class SnapshotQueue {
 public:
  // The log is made first, so it outlives the thread joined at the exit.
  SnapshotQueue() { (void)lcTile(); }
  ~SnapshotQueue() {
    std::thread last;
    {
      std::lock_guard<std::mutex> guard(m_lock);
      last = std::move(m_thread);
    }
    if (last.joinable()) last.join();
  }

  void Push(SnapshotJob job) {
    std::thread ended;
    {
      std::lock_guard<std::mutex> guard(m_lock);
      m_jobs.push_back(std::move(job));
      if (!m_running) {
        ended = std::move(m_thread);  // done with its last snapshot, or about to return
        m_running = true;
        m_thread = std::thread([this] { Run(); });
      }
    }
    if (ended.joinable()) ended.join();
  }

  bool WaitUntilWritten(std::chrono::milliseconds bound) {
    std::unique_lock<std::mutex> guard(m_lock);
    return m_idle.wait_for(guard, bound, [this] { return !m_running; });
  }

 private:
  void Run() {
    platform::nameThisThread(QStringLiteral("snapshot writer"));
    std::unique_lock<std::mutex> guard(m_lock);
    while (!m_jobs.empty()) {
      SnapshotJob job = std::move(m_jobs.front());
      m_jobs.pop_front();
      guard.unlock();
      SaveSnapshot(job);
      job = {};
      guard.lock();
    }
    m_running = false;
    m_idle.notify_all();
  }

  std::mutex m_lock;
  std::condition_variable m_idle;
  std::deque<SnapshotJob> m_jobs;
  bool m_running = false;
  std::thread m_thread;
};

SnapshotQueue& Queue() {
  static SnapshotQueue queue;
  return queue;
}

}  // namespace

QString SnapshotWriter::Outcome::LastPath() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_lastPath;
}

std::vector<DiskFailure> SnapshotWriter::Outcome::TakeFailures() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_failed = false;
  return std::exchange(m_failures, {});
}

void SnapshotWriter::Outcome::Written(const QString& path) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_lastPath = path;
}

void SnapshotWriter::Outcome::Failed(const DiskFailure& failure) {
  std::lock_guard<std::mutex> guard(m_lock);
  m_failures.push_back(failure);
  m_failed = true;
}

void SnapshotWriter::Write(QByteArray bitmap, Request request, std::shared_ptr<Outcome> outcome) {
  if (!outcome) return;
  Queue().Push({std::move(bitmap), std::move(request), std::move(outcome)});
}

bool SnapshotWriter::WaitUntilWritten(std::chrono::milliseconds bound) { return Queue().WaitUntilWritten(bound); }

}  // namespace tile
