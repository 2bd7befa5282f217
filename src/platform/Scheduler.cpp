/*
 * Keeps one process-wide atomic pointer to the installed scheduler, without owning it; while it is
 * null, current() falls back to the event loop's.
 */
#include "platform/Scheduler.h"

#include <atomic>

#include "platform/EventLoopScheduler.h"

namespace platform {

namespace {
std::atomic<Scheduler*>& installed() {
  static std::atomic<Scheduler*> held{nullptr};
  return held;
}
}  // namespace

Scheduler& Scheduler::current() {
  Scheduler* chosen = installed().load();
  return chosen ? *chosen : EventLoopScheduler::instance();
}

void Scheduler::setCurrent(Scheduler* scheduler) { installed().store(scheduler); }

}  // namespace platform
