#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/Scheduler.h"

namespace platform {

// A cancellable call on the main thread after a delay, or every period.
// Owned as a member, it is cancelled when its owner goes; the action may
// cancel, re-arm or destroy it.
class DelayedCall {
 public:
  explicit DelayedCall(std::function<void()> action, Scheduler& scheduler = Scheduler::current());
  ~DelayedCall();
  DelayedCall(const DelayedCall&) = delete;
  DelayedCall& operator=(const DelayedCall&) = delete;

  // Runs the action once after milliseconds, replacing a pending call.
  void start(int64_t milliseconds);
  // Runs the action every milliseconds (at least 1) until cancelled.
  void startRepeating(int64_t milliseconds);
  void cancel();
  bool isPending() const;
  // Milliseconds until the pending call falls due; 0 when none is pending.
  int64_t remainingMs() const;

 private:
  std::unique_ptr<Scheduler::Timer> m_timer;
};

}  // namespace platform
