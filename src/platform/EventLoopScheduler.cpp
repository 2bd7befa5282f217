#include "platform/EventLoopScheduler.h"

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <limits>

namespace platform {

namespace {

class EventLoopTimer : public Scheduler::Timer {
 public:
  explicit EventLoopTimer(std::function<void()> fire) {
    // The action lives in the connection, which stays alive while it runs
    // even when the action destroys this timer's owner.
    QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [fire = std::move(fire)] { fire(); });
  }
  void start(int64_t milliseconds, bool repeating) override {
    const int64_t low = repeating ? 1 : 0;
    m_timer.setSingleShot(!repeating);
    m_timer.start(int(std::clamp<int64_t>(milliseconds, low, std::numeric_limits<int32_t>::max())));
  }
  void stop() override { m_timer.stop(); }
  bool isActive() const override { return m_timer.isActive(); }
  int64_t remainingMs() const override { return std::max(m_timer.remainingTime(), 0); }

 private:
  QTimer m_timer;
};

}  // namespace

std::unique_ptr<Scheduler::Timer> EventLoopScheduler::createTimer(std::function<void()> fire) {
  return std::make_unique<EventLoopTimer>(std::move(fire));
}

int64_t EventLoopScheduler::nowMs() const {
  // The event loop's timers run on the same monotonic clock.
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

EventLoopScheduler& EventLoopScheduler::instance() {
  static EventLoopScheduler held;
  return held;
}

}  // namespace platform
