/*
 * Notes when each wait is due and compares that with the time its call really runs, to choose
 * between running the action and waiting again.
 */
#include "device/DeviceWait.h"

#include "device/DeviceLog.h"
#include "device/LinkTimings.h"

#include <utility>

namespace device {

DeviceWait::DeviceWait(const char* what, std::function<void()> overdue, platform::Scheduler& scheduler)
    : m_what(what), m_overdue(std::move(overdue)), m_clock(scheduler), m_call([this] { fellDue(); }, scheduler) {}

void DeviceWait::start(int64_t milliseconds) {
  m_periodMs = milliseconds;
  m_dueMs = m_clock.nowMs() + milliseconds;
  m_call.start(milliseconds);
}

void DeviceWait::fellDue() {
  // A wait of 5000 started at 1000 is due at 6000; a call at 6020 is 20 ms late.
  const int64_t late = m_clock.nowMs() - m_dueMs;
  if (LinkTimings::clientHeldUp(late)) {
    qCInfo(lcDeviceLink) << "client was held up for" << late << "ms past the end of the" << m_what
                         << "wait: the device has the whole wait again from now";
    start(m_periodMs);
    return;
  }
  // The action may end the owner, and this wait with it.
  const std::function<void()> action = m_overdue;
  // Nothing of this object is touched after the action.
  if (action) action();
}

}  // namespace device
