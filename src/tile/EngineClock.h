#pragma once

#include <cstdint>
#include <memory>

namespace tile {

class StopSignal;

// The clock the decode thread paces by: steady microseconds and a wait that
// a stop cuts short. Tests put a clock of their own in its place.
class EngineClock {
 public:
  virtual ~EngineClock() = default;
  virtual int64_t NowMicros() = 0;
  // Waits until NowMicros() reaches due; false when the stop came first.
  virtual bool WaitUntil(int64_t dueMicros, StopSignal& stop) = 0;

  // The steady clock of the machine.
  static std::shared_ptr<EngineClock> Steady();
};

}  // namespace tile
