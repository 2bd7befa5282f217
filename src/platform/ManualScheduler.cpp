/*
 * Simulates time with a counter. Each timer enters itself in the scheduler's list, and advance
 * repeatedly takes the earliest one due, moves the clock to its due time and calls it. Callers own
 * the timers and the list holds plain pointers, so a timer removes itself when destroyed, and the
 * scheduler detaches those that outlive it.
 */
#include "platform/ManualScheduler.h"

#include <algorithm>

namespace platform {

class ManualScheduler::ManualTimer : public Scheduler::Timer {
 public:
  ManualTimer(ManualScheduler* owner, std::function<void()> fire) : m_owner(owner), m_fire(std::move(fire)) {
    m_owner->m_timers.push_back(this);
  }
  ~ManualTimer() override {
    if (!m_owner) return;
    auto& timers = m_owner->m_timers;
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
  }
  void start(int64_t milliseconds, bool repeating) override {
    if (!m_owner) return;
    // A period of 0 marks a single call. Repeating ones get at least 1 ms, or advance would never
    // get past them.
    m_period = repeating ? std::max<int64_t>(milliseconds, 1) : 0;
    m_due = m_owner->m_now + std::max<int64_t>(milliseconds, repeating ? 1 : 0);
    m_order = ++m_owner->m_sequence;
    m_active = true;
  }
  void stop() override { m_active = false; }
  bool isActive() const override { return m_active; }
  int64_t remainingMs() const override { return m_active && m_owner ? std::max<int64_t>(m_due - m_owner->m_now, 0) : 0; }

  bool dueBy(int64_t until) const { return m_active && m_due <= until; }
  bool before(const ManualTimer& other) const {
    // Equal due times fire in the order they were armed.
    return m_due != other.m_due ? m_due < other.m_due : m_order < other.m_order;
  }
  int64_t due() const { return m_due; }
  // Re-arms a repeating call and hands out the action; it may destroy this.
  std::function<void()> take() {
    if (m_period > 0) {
      // With period 100 and due time 100, a clock stalled to 350 gives 200, which is past, so the
      // next call is due at 450.
      m_due += m_period;
      // A call that fired late does not catch up on the calls it missed.
      if (m_due <= m_owner->m_now) m_due = m_owner->m_now + m_period;
      m_order = ++m_owner->m_sequence;
    } else {
      m_active = false;
    }
    return m_fire;
  }
  void detach() { m_owner = nullptr; m_active = false; }

 private:
  ManualScheduler* m_owner;
  std::function<void()> m_fire;
  int64_t m_due = 0;
  int64_t m_period = 0;
  uint64_t m_order = 0;
  bool m_active = false;
};

ManualScheduler::~ManualScheduler() {
  for (ManualTimer* timer : m_timers) timer->detach();
}

std::unique_ptr<Scheduler::Timer> ManualScheduler::createTimer(std::function<void()> fire) {
  return std::make_unique<ManualTimer>(this, std::move(fire));
}

ManualScheduler::ManualTimer* ManualScheduler::nextDue(int64_t until) const {
  ManualTimer* next = nullptr;
  for (ManualTimer* timer : m_timers) {
    if (timer->dueBy(until) && (!next || timer->before(*next))) next = timer;
  }
  return next;
}

void ManualScheduler::advance(int64_t milliseconds) {
  const int64_t until = m_now + std::max<int64_t>(milliseconds, 0);
  // Searched afresh each round, because an action may arm, stop or destroy timers.
  while (ManualTimer* timer = nextDue(until)) {
    // After a stall the due time may lie behind the clock, which must not run backwards.
    m_now = std::max(m_now, timer->due());
    // A copy of the action, since running it may destroy the timer that holds it.
    const std::function<void()> action = timer->take();
    action();
  }
  m_now = until;
}

void ManualScheduler::stall(int64_t milliseconds) { m_now += std::max<int64_t>(milliseconds, 0); }

int ManualScheduler::pendingCount() const {
  return int(std::count_if(m_timers.begin(), m_timers.end(), [](const ManualTimer* t) { return t->isActive(); }));
}

}  // namespace platform
