#pragma once

#include "media/FrameSteps.h"

#include <cstdint>

namespace tile {

// When each frame is due. Consecutive frames are shown their timestamp
// difference apart; a frame due 1.5 s or more ahead is shown at once
// without moving the schedule; a late frame is shown at once and the
// schedule still advances. Times in microseconds.
class FramePacer {
 public:
  static constexpr int64_t kMaxWait = media::kLongestFrameStepMicros;

  // Restart: the next frame is shown at once.
  void Reset() { m_lLastFrameTimeStamp = 0; m_lastShowTime = 0; }
  bool Started() const { return m_lLastFrameTimeStamp != 0; }
  // How long to wait before showing a frame with this timestamp (0 = now);
  // moves the schedule.
  int64_t Schedule(int64_t frameTimeStamp, int64_t now);
  // The frame has been decoded.
  void Done(int64_t frameTimeStamp) { m_lLastFrameTimeStamp = frameTimeStamp; }
  int64_t LastFrameTimeStamp() const { return m_lLastFrameTimeStamp; }
  int64_t LastShowTime() const { return m_lastShowTime; }

 private:
  int64_t m_lLastFrameTimeStamp = 0;  // 0 = pacing not started
  int64_t m_lastShowTime = 0;
};

}  // namespace tile
