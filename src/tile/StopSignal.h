#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace tile {

// A stop request that wakes every wait on it at once.
class StopSignal {
 public:
  void Stop();
  void Reset();
  bool Stopped() const;
  // Waits until the time point or a stop; true when stopped.
  bool WaitUntil(std::chrono::steady_clock::time_point due);
  // Waits until a stop.
  void WaitForStop();

 private:
  mutable std::mutex m_lock;
  std::condition_variable m_cv;
  bool m_stopped = false;
};

}  // namespace tile
