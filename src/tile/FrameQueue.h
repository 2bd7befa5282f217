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

// The frames waiting for the decode thread. Bounded: when the queued frames
// stand for more than two seconds of showing time (the timestamp steps the
// pacing would wait for) or hold more than 8 MB, the queue is emptied and
// takes nothing until the next key frame, and the pacing is to restart.
// Normal streams never get there.
class FrameQueue {
 public:
  static constexpr int64_t kMaxQueuedMicros = 2'000'000;
  static constexpr int64_t kMaxStepMicros = media::kLongestFrameStepMicros;  // longer steps are not waited for
  static constexpr size_t kMaxBytes = 8u * 1024 * 1024;

  // False when the frame was dropped.
  bool Push(std::unique_ptr<device::CFrame> frame);
  // The front frame, waiting up to timeoutMicros for one; nothing on timeout
  // or after Wake().
  std::unique_ptr<device::CFrame> Pop(int64_t timeoutMicros);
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
    std::unique_ptr<device::CFrame> frame;
    int64_t step;  // showing time after the frame before it
  };
  void ClearLocked();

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
