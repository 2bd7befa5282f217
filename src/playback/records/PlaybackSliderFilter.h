#pragma once

#include <cstdint>
#include <optional>

namespace playback {

// Moves the remote playback slider from the time of the frame on screen and
// keeps late frames of the stream before a seek from pulling it back.
// Times are seconds since 1970; slider values seconds from the range start.
class PlaybackSliderFilter {
 public:
  explicit PlaybackSliderFilter(int64_t rangeStart);

  // A picture shown with its timestamp in microseconds: the slider value to
  // show, or nothing when the slider stays.
  std::optional<int64_t> OnFrameShown(int64_t microseconds);
  void TouchBegin() { m_holding = true; }
  // The operator let go at value: the new stream's start.
  int64_t Release(int64_t value);

  // A stream that broke off is asked again, forward from the picture last
  // shown of the stream asked last, or from that stream's start when none
  // was shown: the new stream's start.
  int64_t Resume();

  bool forward() const { return m_forward; }
  bool holding() const { return m_holding; }
  int64_t changeTime() const { return m_changeTime; }
  int64_t lastTime() const { return m_lastTime; }

 private:
  int64_t m_startTime;
  int64_t m_changeTime;
  int64_t m_lastTime;
  bool m_forward = true;
  bool m_holding = false;
};

}  // namespace playback
