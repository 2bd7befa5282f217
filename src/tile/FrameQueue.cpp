/*
 * Passes frames and format changes to the decode thread through one deque under one lock, with
 * running totals of bytes and timestamp steps that follow each push and pop. Push tests both
 * totals before it queues a frame and, past a limit, empties the deque and refuses frames up to a
 * key frame. The overflow flag then stays set until TakeOverflow or Clear resets it.
 */
#include "tile/FrameQueue.h"

#include "tile/TileLog.h"

#include <chrono>

namespace tile {

void FrameQueue::ClearLocked() {
  m_FrameList.clear();
  m_bytes = 0;
  m_queuedMicros = 0;
}

void FrameQueue::PushLocked(Item item, int64_t step) {
  if (m_FrameList.empty()) step = 0;  // the decode thread waits for the first one itself
  if (item.frame) m_bytes += static_cast<size_t>(item.frame->m_iFrameLength());
  m_queuedMicros += step;
  m_FrameList.push_back({std::move(item), step});
}

void FrameQueue::PushFormat(int width, int height) {
  {
    std::lock_guard<std::mutex> guard(m_FrameListLock);
    PushLocked({nullptr, width, height}, 0);
  }
  m_cv.notify_one();
}

bool FrameQueue::Push(FramePtr frame) {
  if (!frame) return false;
  {
    std::lock_guard<std::mutex> guard(m_FrameListLock);
    const int64_t timeStamp = frame->m_lFrameTimeStamp();
    int64_t step = 0;
    // Timestamps 40,000 then 80,000 give a step of 40,000; a repeated, backward or too distant
    // timestamp counts as 0.
    if (m_haveLast && timeStamp > m_lastTimeStamp && timeStamp - m_lastTimeStamp <= kMaxStepMicros)
      step = timeStamp - m_lastTimeStamp;
    // Noted even when the frame is refused below, so the next step is measured from its neighbour
    // in the stream.
    m_lastTimeStamp = timeStamp;
    m_haveLast = true;
    const size_t length = static_cast<size_t>(frame->m_iFrameLength());
    // With 1,960,000 queued, a step of 40,000 just fits; with 1,980,000 it overflows.
    if (m_bytes + length > kMaxBytes || m_queuedMicros + step > kMaxQueuedMicros) {
      Item format;
      size_t frames = 0;
      for (const Entry& entry : m_FrameList) {
        if (entry.item.IsFormat()) format = entry.item;
        else ++frames;
      }
      qCInfo(lcTile) << "decoding falls behind: dropping" << frames << "frames up to the next key frame";
      m_dropped += frames;
      ClearLocked();
      if (format.IsFormat()) PushLocked(std::move(format), 0);  // the frames after it still need it
      m_waitKey = true;
      m_overflow = true;
    }
    // The frame that caused the overflow is tested as well: a key frame ends the wait at once and
    // is queued, whatever its size.
    if (m_waitKey && !frame->m_bIFrame()) {
      ++m_dropped;
      return false;
    }
    m_waitKey = false;
    PushLocked({std::move(frame)}, step);
  }
  m_cv.notify_one();
  return true;
}

FrameQueue::Item FrameQueue::Pop(int64_t timeoutMicros) {
  std::unique_lock<std::mutex> lock(m_FrameListLock);
  m_cv.wait_for(lock, std::chrono::microseconds(timeoutMicros), [this] { return !m_FrameList.empty() || m_wake; });
  // The flag is kept until a Pop sees it, so a Wake that comes before the wait starts is not lost.
  m_wake = false;
  if (m_FrameList.empty()) return {};
  Entry entry = std::move(m_FrameList.front());
  m_FrameList.pop_front();
  if (entry.item.frame) m_bytes -= static_cast<size_t>(entry.item.frame->m_iFrameLength());
  m_queuedMicros -= entry.step;
  if (!m_FrameList.empty()) {
    // The new front is waited for by the thread, not in the queue.
    m_queuedMicros -= m_FrameList.front().step;
    m_FrameList.front().step = 0;
  }
  return std::move(entry.item);
}

void FrameQueue::Wake() {
  {
    std::lock_guard<std::mutex> guard(m_FrameListLock);
    m_wake = true;
  }
  m_cv.notify_all();
}

void FrameQueue::Clear() {
  std::lock_guard<std::mutex> guard(m_FrameListLock);
  ClearLocked();
  m_haveLast = false;
  m_waitKey = false;
  m_overflow = false;
  m_wake = false;
  m_dropped = 0;
}

size_t FrameQueue::Count() const {
  std::lock_guard<std::mutex> guard(m_FrameListLock);
  return m_FrameList.size();
}

size_t FrameQueue::Bytes() const {
  std::lock_guard<std::mutex> guard(m_FrameListLock);
  return m_bytes;
}

int64_t FrameQueue::QueuedMicros() const {
  std::lock_guard<std::mutex> guard(m_FrameListLock);
  return m_queuedMicros;
}

uint64_t FrameQueue::Dropped() const {
  std::lock_guard<std::mutex> guard(m_FrameListLock);
  return m_dropped;
}

bool FrameQueue::TakeOverflow() {
  std::lock_guard<std::mutex> guard(m_FrameListLock);
  const bool was = m_overflow;
  m_overflow = false;
  return was;
}

}  // namespace tile
