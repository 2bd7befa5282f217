#pragma once

#include "tile/ClipWriterThread.h"

#include <chrono>
#include <memory>
#include <optional>

#include <QString>

namespace tile {

// The writers of recordings stopped for good, finishing their last clips on
// their own threads: a tile that stops recording, is cleared, gets another
// channel or goes away hands its writer here, its last clip ended, and goes
// on at once; a stalled record disk holds only the writer's thread. A
// writer is let go (its idle thread joined) once it has written everything
// handed to it, at the next hand-over or wait; the quit waits for all of
// them after the window has gone, and the process for what is left as it
// exits. Any thread.
class FinishingWriters {
 public:
  // Takes a writer whose last clip has been ended.
  static void Adopt(std::unique_ptr<ClipWriterThread> writer);
  // Waits until every writer handed over is done, no longer than bound
  // where one is given; true when they are.
  static bool WaitUntilFinished(std::optional<std::chrono::milliseconds> bound = std::nullopt);
  // Whether a writer handed over is still finishing the clip at this path;
  // asked again, it tells when the clip is whole on the disk. It waits for
  // no disk.
  static bool IsFinishing(const QString& clipPath);
};

}  // namespace tile
