#pragma once

#include "platform/DelayedCall.h"

#include <cstdint>
#include <functional>

namespace device {

// A wait for something a device is to send, a delayed call of the current
// scheduler that counts only the time the client was there to see: when its
// call comes so late that the client itself was held up meanwhile (stopped,
// suspended, swapped out; LinkTimings::clientHeldUp), what the device sent
// may still be on its way to the client, so the device is given the whole
// wait again from now and the action does not run. A device that stays
// silent is still found one wait after the client is back.
class DeviceWait {
 public:
  // `what` names the wait in the log line of a restart.
  DeviceWait(const char* what, std::function<void()> overdue,
             platform::Scheduler& scheduler = platform::Scheduler::current());

  // Runs the action after milliseconds, replacing a pending wait.
  void start(int64_t milliseconds);
  void cancel() { m_call.cancel(); }
  bool isPending() const { return m_call.isPending(); }

 private:
  void fellDue();

  const char* m_what;
  std::function<void()> m_overdue;
  platform::Scheduler& m_clock;
  platform::DelayedCall m_call;
  int64_t m_periodMs = 0;
  // When the pending call is due, on the scheduler's clock.
  int64_t m_dueMs = 0;
};

}  // namespace device
