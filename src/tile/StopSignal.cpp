/*
 * The flag stays set until Reset, so a wait begun after Stop returns at once.
 */
#include "tile/StopSignal.h"

namespace tile {

void StopSignal::Stop() {
  {
    // Without the lock, a waiter between its check and its sleep could miss the notify.
    std::lock_guard<std::mutex> guard(m_lock);
    m_stopped = true;
  }
  m_cv.notify_all();
}

void StopSignal::Reset() {
  std::lock_guard<std::mutex> guard(m_lock);
  m_stopped = false;
}

bool StopSignal::Stopped() const {
  std::lock_guard<std::mutex> guard(m_lock);
  return m_stopped;
}

bool StopSignal::WaitUntil(std::chrono::steady_clock::time_point due) {
  std::unique_lock<std::mutex> lock(m_lock);
  // With due already past, this returns the flag without sleeping.
  return m_cv.wait_until(lock, due, [this] { return m_stopped; });
}

void StopSignal::WaitForStop() {
  std::unique_lock<std::mutex> lock(m_lock);
  m_cv.wait(lock, [this] { return m_stopped; });
}

}  // namespace tile
