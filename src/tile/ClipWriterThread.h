#pragma once

#include "device/CFrame.h"
#include "tile/ClipWriter.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include <QString>

namespace tile {

// The thread that writes one tile's clips, so that neither the decode thread
// nor the main thread waits for the disk. The recorder hands it, in order,
// clips it opened, the frames of the open clip, rolls (the clip ends and the
// recording goes on in a new clip this thread opens) and the end of each
// clip; the hand-over takes this queue's lock only for a push. The thread starts with
// the first clip and is joined, after writing everything handed over, when
// this object goes away.
class ClipWriterThread {
 public:
  ClipWriterThread() = default;
  ~ClipWriterThread();
  ClipWriterThread(const ClipWriterThread&) = delete;
  ClipWriterThread& operator=(const ClipWriterThread&) = delete;

  // Why a recording goes on in a new clip; the log names the clip that ends.
  enum class RollReason { ClipSize, NewParameterSets, FileGone };

  // Called on the writer thread, once per clip, when a write of it failed.
  void SetFailureSink(std::function<void()> sink);

  void Begin(std::unique_ptr<ClipWriter> clip);
  // Finishes the clip begun last and opens one in the folder (made where it
  // is missing), named after the second it opens in, of the picture size;
  // one that cannot be opened is a failure.
  void BeginIn(const QString& folder, int width, int height);
  // afterHole: frames before this one were dropped (the clip's picture
  // before it lasts until it).
  void Frame(std::shared_ptr<const device::CFrame> frame, bool afterHole = false);
  // Finishes the clip begun last.
  void End();
  // Finishes the clip being written and goes on in a new one in its folder
  // (made again where it is gone), named after the second it begins in, of
  // the given picture size (the old clip's where 0). A new clip that cannot
  // be opened is a failure.
  void Roll(RollReason reason, int width = 0, int height = 0);
  // The file of the clip being written, empty when none is open.
  QString OpenPath() const;
  // Waits until everything handed over is written and every ended clip finished.
  void WaitUntilWritten();
  // Bytes of frames handed over and not yet written.
  size_t QueuedBytes() const;

 private:
  struct Job {
    std::unique_ptr<ClipWriter> clip;               // begin this clip
    std::shared_ptr<const device::CFrame> frame;    // or write this frame
    bool afterHole = false;                         // (which follows dropped frames)
    bool end = false;                               // or finish the clip
    bool roll = false;                              // or go on in a new clip of this size
    QString folder;                                 // or open a clip of this size in this folder
    RollReason reason = RollReason::ClipSize;
    int width = 0;
    int height = 0;
  };
  void Push(Job job);
  void Run();
  void Do(Job& job);
  void RollClip(const Job& job);
  void OpenIn(const QString& folder, int width, int height, int64_t frameIntervalMs);
  void SetOpenPath(const QString& path);
  void TellFailure();

  mutable std::mutex m_lock;
  std::condition_variable m_wake;
  std::condition_variable m_idle;
  std::deque<Job> m_jobs;
  size_t m_queuedBytes = 0;
  bool m_busy = false;
  bool m_stop = false;
  std::thread m_thread;
  std::function<void()> m_failureSink;  // set before the first clip
  QString m_openPath;
  // Writer thread only.
  std::unique_ptr<ClipWriter> m_clip;
  bool m_failureTold = false;
};

}  // namespace tile
