#pragma once

#include "device/CFrame.h"
#include "tile/ClipName.h"
#include "tile/ClipWriter.h"
#include "tile/DiskFailure.h"

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <QString>

namespace tile {

// The thread that does everything of one tile's clips that reaches the disk,
// so that neither the decode thread nor the main thread waits for it: it
// opens, writes, rolls and finishes the clips, and makes the 5-second
// check's disk checks. The recorder hands it, in order, clips to open, the
// frames of the open clip, rolls (the clip ends and the recording goes on in
// a new clip), checks and the end of each clip; the hand-over takes this
// queue's lock only for a push, and what waits is bounded by the recorder
// (TileRecorder::kMaxQueuedBytes). The thread starts with the first clip and
// is joined, after writing everything handed over, when this object goes
// away. A recording that stops for good hands its writer, its last clip
// ended, to FinishingWriters, which lets it go once it is done, so the tile
// never waits for it.
class ClipWriterThread {
 public:
  using FreeSpace = std::function<int64_t(const QString& folder)>;

  ClipWriterThread();
  ~ClipWriterThread();
  ClipWriterThread(const ClipWriterThread&) = delete;
  ClipWriterThread& operator=(const ClipWriterThread&) = delete;

  // Why a recording goes on in a new clip; the log names the clip that ends.
  enum class RollReason { ClipSize, NewParameterSets, FileGone };

  using FailureSink = std::function<void(const DiskFailure&)>;

  // Called on the writer thread, once per clip, when a clip cannot be
  // opened or a write of it failed, with what failed.
  void SetFailureSink(FailureSink sink);

  // Finishes the clip begun last and opens one at path (the caller's own
  // file, replaced where it is there), created now.
  void Open(const QString& path, int width, int height);
  // Finishes the clip begun last and opens one in the folder (made where it
  // is missing), named after the first free second from atSecond (seconds
  // since 1970) and created at that second, of the picture size. A name is
  // free when no recording of the process holds it (ClipName, held from
  // this call on, so recordings are named in the order they were asked for)
  // and no file has it: the clip is created only where none is, never over
  // another.
  void OpenIn(const QString& folder, int width, int height, int64_t atSecond);
  // afterHole: frames before this one were dropped (the clip's picture
  // before it lasts until it).
  void Frame(std::shared_ptr<const device::CFrame> frame, bool afterHole = false);
  // Finishes the clip begun last.
  void End();
  // Finishes the clip being written and goes on in a new one in its folder
  // (made again where it is gone), named after the second this is asked in,
  // of the given picture size (the old clip's where 0).
  void Roll(RollReason reason, int width = 0, int height = 0);
  // The 5-second check's part on the disk: when the open clip's file is
  // gone (its folder was removed), that clip ends and the recording goes on
  // in a new clip, its folders made again, from the clip's last key frame
  // on (logged once); then the free space of the folder is measured.
  void Check(const QString& folder, FreeSpace freeSpace);
  // Free MiB the last check measured; -1 unknown, or none measured since
  // the last clip was begun.
  int64_t FreeMegabytes() const;
  // The file of the clip being written, empty when none is open.
  QString OpenPath() const;
  // Waits until everything handed over is written and every ended clip finished.
  void WaitUntilWritten();
  // The same, waiting no later than until; true when it is.
  bool WaitUntilWritten(std::chrono::steady_clock::time_point until);
  // Nothing to write, no clip open: letting it go waits for no disk.
  bool Done() const;
  // Bytes of frames handed over and not yet written.
  size_t QueuedBytes() const;

  // Writers of the process with a clip open or work still to do.
  static int Unfinished();

 private:
  enum class Kind { Open, Frame, End, Roll, Check };
  struct Job {
    Kind kind = Kind::Frame;
    std::shared_ptr<const device::CFrame> frame;  // Frame
    bool afterHole = false;                       // Frame: it follows dropped frames
    QString path;                                 // Open: at this path, or
    QString folder;                               // Open: in this folder; Check
    int64_t at = 0;                               // Open, Roll: the second asked in
    ClipName name;                                // Open in a folder: held as it was asked
    RollReason reason = RollReason::ClipSize;     // Roll
    int width = 0;                                // Open, Roll
    int height = 0;
    FreeSpace freeSpace;                          // Check
  };
  void Push(Job job);
  void Run();
  void Do(Job& job);
  void Write(const std::shared_ptr<const device::CFrame>& frame, bool afterHole);
  void OpenClip(Job& job);
  void RollClip(RollReason reason, int width, int height, int64_t atSecond);
  void CheckDisk(const Job& job);
  void FinishClip();
  // The writer thread's part of OpenIn, from the name held (one is taken
  // where none is), also for a roll, which goes on at the old clip's frame
  // interval.
  void OpenFirstFree(const QString& folder, int width, int height, int64_t fromSecond,
                     std::chrono::milliseconds frameInterval, ClipName name = {});
  void Opened(std::unique_ptr<ClipWriter> clip, ClipName name = {});
  void SetOpenPath(const QString& path);
  void TellFailure(const DiskFailure& failure);
  // A write of the open clip failed.
  void TellWriteFailure();
  bool HasWorkLeft() const;  // under m_lock

  mutable std::mutex m_lock;
  std::condition_variable m_wake;
  std::condition_variable m_idle;
  std::deque<Job> m_jobs;
  size_t m_queuedBytes = 0;
  bool m_busy = false;
  bool m_stop = false;
  std::thread m_thread;
  FailureSink m_failureSink;  // set before the first clip
  QString m_openPath;
  int64_t m_freeMegabytes = -1;
  // Writer thread only.
  std::unique_ptr<ClipWriter> m_clip;
  ClipName m_clipName;  // of m_clip, held until it is finished
  std::vector<std::shared_ptr<const device::CFrame>> m_sinceKey;  // of m_clip, from its last key frame
  bool m_failureTold = false;
};

}  // namespace tile
