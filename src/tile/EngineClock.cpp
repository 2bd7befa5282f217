/*
 * Gives the decode thread its time and its waits from the same steady clock, so a due time worked
 * out from NowMicros can be waited for directly.
 */
#include "tile/EngineClock.h"

#include "tile/StopSignal.h"

#include <chrono>

namespace tile {

namespace {

class SteadyEngineClock final : public EngineClock {
 public:
  int64_t NowMicros() override {
    using namespace std::chrono;
    return duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count();
  }
  bool WaitUntil(int64_t dueMicros, StopSignal& stop) override {
    using namespace std::chrono;
    return !stop.WaitUntil(steady_clock::time_point(duration_cast<steady_clock::duration>(microseconds(dueMicros))));
  }
};

}  // namespace

std::shared_ptr<EngineClock> EngineClock::Steady() {
  // Made on the first call and shared by every caller.
  static const auto clock = std::make_shared<SteadyEngineClock>();
  return clock;
}

}  // namespace tile
