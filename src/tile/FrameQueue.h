#pragma once

#include "device/CFrame.h"
#include "media/FrameSteps.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>

namespace tile {

// The frames waiting for the decode thread, and the video formats that came
// between them (the decode thread restarts its decoder at a format, in the
// stream's order). Bounded: when the queued frames stand for more than two
// seconds of showing time (the timestamp steps the pacing would wait for)
// or hold more than 8 MB, the queue is emptied (the latest format it held
// stays) and takes no frame until the next key frame, and the pacing is to
// restart. Normal streams never get there.
class FrameQueue {
 public:
  static constexpr int64_t kMaxQueuedMicros = 2'000'000;
  static constexpr int64_t kMaxStepMicros = media::kLongestFrameStepMicros;  // longer steps are not waited for
  static constexpr size_t kMaxBytes = 8u * 1024 * 1024;

  using FramePtr = std::shared_ptr<const device::CFrame>;
  // A frame, or (no frame) a video format of this picture size.
  struct Item {
    FramePtr frame;
    int width = 0;
    int height = 0;
    bool IsFormat() const { return !frame && width > 0 && height > 0; }
  };

  // False when the frame was dropped.
  bool Push(FramePtr frame);
  // A video format, decoded from here on.
  void PushFormat(int width, int height);
  // The front item, waiting up to timeoutMicros for one; nothing on timeout
  // or after Wake().
  Item Pop(int64_t timeoutMicros);
  // Wakes a Pop in progress.
  void Wake();
  // Empties the queue and forgets its drops.
  void Clear();
  size_t Count() const;
  size_t Bytes() const;
  int64_t QueuedMicros() const;
  // True once after the queue overflowed (the pacing should restart).
  bool TakeOverflow();
  // Frames dropped since the last Clear: those emptied out and those refused
  // up to the next key frame.
  uint64_t Dropped() const;

 private:
  struct Entry {
    Item item;
    int64_t step;  // showing time after the frame before it
  };
  void ClearLocked();
  void PushLocked(Item item, int64_t step);

  mutable std::mutex m_FrameListLock;
  std::condition_variable m_cv;
  std::deque<Entry> m_FrameList;
  size_t m_bytes = 0;
  int64_t m_queuedMicros = 0;
  int64_t m_lastTimeStamp = 0;
  uint64_t m_dropped = 0;
  bool m_haveLast = false;
  bool m_waitKey = false;
  bool m_overflow = false;
  bool m_wake = false;
};

}  // namespace tile
