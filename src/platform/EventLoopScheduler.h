#pragma once

#include "platform/Scheduler.h"

namespace platform {

// Timers of the running Qt event loop (one member timer per call, so a call
// dies with its owner).
class EventLoopScheduler : public Scheduler {
 public:
  std::unique_ptr<Timer> createTimer(std::function<void()> fire) override;
  int64_t nowMs() const override;
  static EventLoopScheduler& instance();
};

}  // namespace platform
