#pragma once

#include "tile/DiskFailure.h"

#include <QByteArray>
#include <QString>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace tile {

// Writes the tiles' snapshots on a thread of its own ("snapshot writer"),
// one after another in the order they were handed over, so that neither a
// decode thread nor the main thread ever waits for the disk: a disk that
// stalls holds only this thread, and the tile goes on playing. Each
// snapshot is written under a hidden name first and then given its final
// name, the second the snapshot was asked for or, where a snapshot has that
// name, the next free second after it: no snapshot is ever replaced, nor
// half of one ever seen. What became of a tile's snapshots waits in its
// Outcome, which the tile's engine reads. The thread starts with the first
// snapshot and is joined, after everything handed over, as the process
// exits. Any thread.
class SnapshotWriter {
 public:
  static constexpr int kMaxNameTries = 60;

  // What became of one tile's snapshots, shared by its engine and the
  // snapshots still to be written.
  class Outcome {
   public:
    QString LastPath() const;
    // The failures since the last take, in order.
    std::vector<DiskFailure> TakeFailures();
    bool HasFailures() const { return m_failed.load(); }
    void Written(const QString& path);
    void Failed(const DiskFailure& failure);

   private:
    mutable std::mutex m_lock;
    QString m_lastPath;
    std::vector<DiskFailure> m_failures;
    std::atomic<bool> m_failed{false};
  };

  struct Request {
    QString folder;  // ending in "/"
    int channel = 0;
    int64_t second = 0;  // when it was asked for, seconds since 1970
  };

  // Hands a snapshot over; nothing here waits for the disk.
  static void Write(QByteArray bitmap, Request request, std::shared_ptr<Outcome> outcome);
  // Waits, no longer than bound, until every snapshot handed over is
  // written or has failed; true when it is.
  static bool WaitUntilWritten(std::chrono::milliseconds bound);
};

}  // namespace tile
