#pragma once

#include <cstdint>
#include <vector>

#include "platform/Scheduler.h"

namespace platform {

// A clock that moves only when told: tests arm timers through it and move
// time on, and every call due on the way fires in time order, at once.
class ManualScheduler : public Scheduler {
 public:
  ManualScheduler() = default;
  ~ManualScheduler() override;
  ManualScheduler(const ManualScheduler&) = delete;
  ManualScheduler& operator=(const ManualScheduler&) = delete;

  std::unique_ptr<Timer> createTimer(std::function<void()> fire) override;

  int64_t now() const { return m_now; }
  int64_t nowMs() const override { return m_now; }
  // Moves the clock on by milliseconds, firing what falls due (calls armed
  // by a firing call fire too when they fall inside the step).
  void advance(int64_t milliseconds);
  // The loop is held up for milliseconds (a stopped or suspended process):
  // the clock moves on and nothing fires. What fell due meanwhile fires late,
  // in time order, at the next advance; a repeating call fires once then and
  // next a whole period after it fired, as the event loop's timers do.
  void stall(int64_t milliseconds);
  // Armed calls.
  int pendingCount() const;

 private:
  class ManualTimer;
  ManualTimer* nextDue(int64_t until) const;

  int64_t m_now = 0;
  uint64_t m_sequence = 0;
  std::vector<ManualTimer*> m_timers;
};

}  // namespace platform
