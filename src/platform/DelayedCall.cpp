/*
 * Forwards to a single timer, made by the scheduler at construction; one-shot and repeating starts
 * differ only in the flag passed.
 */
#include "platform/DelayedCall.h"

namespace platform {

DelayedCall::DelayedCall(std::function<void()> action, Scheduler& scheduler)
    : m_timer(scheduler.createTimer(std::move(action))) {}

// Destroying m_timer is what drops a pending call.
DelayedCall::~DelayedCall() = default;

void DelayedCall::start(int64_t milliseconds) { m_timer->start(milliseconds, false); }

void DelayedCall::startRepeating(int64_t milliseconds) { m_timer->start(milliseconds, true); }

void DelayedCall::cancel() { m_timer->stop(); }

bool DelayedCall::isPending() const { return m_timer->isActive(); }

int64_t DelayedCall::remainingMs() const { return m_timer->remainingMs(); }

}  // namespace platform
