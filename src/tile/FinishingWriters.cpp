#include "tile/FinishingWriters.h"

#include <QDir>

#include <algorithm>
#include <mutex>
#include <vector>

namespace tile {

namespace {

using WriterList = std::vector<std::shared_ptr<ClipWriterThread>>;

std::mutex& AdoptedLock() {
  static std::mutex lock;
  return lock;
}

// Destroyed as the process exits, which joins the writers left there (the
// quit has waited for them before).
WriterList& AdoptedWriters() {
  static WriterList writers;
  return writers;
}

WriterList SnapshotOfAdopted() {
  std::lock_guard<std::mutex> guard(AdoptedLock());
  return AdoptedWriters();
}

// The writers that are done leave the list; they are let go (their idle
// threads joined) by the caller, outside the lock.
WriterList TakeDoneWriters() {
  std::lock_guard<std::mutex> guard(AdoptedLock());
  WriterList& writers = AdoptedWriters();
  const auto firstDone = std::stable_partition(writers.begin(), writers.end(),
                                               [](const auto& writer) { return !writer->Done(); });
  WriterList done(std::make_move_iterator(firstDone), std::make_move_iterator(writers.end()));
  writers.erase(firstDone, writers.end());
  return done;
}

}  // namespace

void FinishingWriters::Adopt(std::unique_ptr<ClipWriterThread> writer) {
  if (writer) {
    std::lock_guard<std::mutex> guard(AdoptedLock());
    AdoptedWriters().push_back(std::move(writer));
  }
  TakeDoneWriters();
}

bool FinishingWriters::WaitUntilFinished(std::optional<std::chrono::milliseconds> bound) {
  const auto until = std::chrono::steady_clock::now() + bound.value_or(std::chrono::milliseconds::zero());
  bool finished = true;
  for (const auto& writer : SnapshotOfAdopted()) {
    if (!bound) {
      writer->WaitUntilWritten();
    } else if (!writer->WaitUntilWritten(until)) {
      finished = false;
    }
  }
  TakeDoneWriters();
  return finished;
}

bool FinishingWriters::IsFinishing(const QString& clipPath) {
  const QString clip = QDir::cleanPath(clipPath);
  const WriterList writers = SnapshotOfAdopted();
  return std::any_of(writers.begin(), writers.end(), [&clip](const auto& writer) {
    const QString open = writer->OpenPath();
    return !open.isEmpty() && QDir::cleanPath(open) == clip;
  });
}

}  // namespace tile
