#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace platform {

// Where delayed and repeating calls get their time from: the event loop's
// timers in the client, a clock driven by hand in tests (ManualScheduler).
class Scheduler {
 public:
  // One call that can be armed, re-armed and cancelled.
  class Timer {
   public:
    virtual ~Timer() = default;
    // Arms the call after milliseconds, replacing a pending one; a repeating
    // call fires every milliseconds until stopped.
    virtual void start(int64_t milliseconds, bool repeating) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    // Milliseconds until an armed call falls due (0 when it is not armed).
    virtual int64_t remainingMs() const = 0;
  };

  virtual ~Scheduler() = default;
  // The timer calls fire on the scheduler's thread (the main thread).
  virtual std::unique_ptr<Timer> createTimer(std::function<void()> fire) = 0;
  // Milliseconds on the monotonic clock the calls fall due by (from an
  // arbitrary start): a call that fires much later than due shows that the
  // loop was held up meanwhile.
  virtual int64_t nowMs() const = 0;

  // The scheduler that new delayed calls use: the event loop's unless a test
  // installed another (nullptr puts the event loop's back).
  static Scheduler& current();
  static void setCurrent(Scheduler* scheduler);
};

}  // namespace platform
