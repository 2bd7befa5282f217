#include "playback/records/PlaybackSliderFilter.h"

namespace playback {

PlaybackSliderFilter::PlaybackSliderFilter(int64_t rangeStart)
    : m_startTime(rangeStart), m_changeTime(rangeStart), m_lastTime(rangeStart) {}

std::optional<int64_t> PlaybackSliderFilter::OnFrameShown(int64_t microseconds) {
  if (microseconds == 0) return std::nullopt;
  const int64_t t = microseconds / 1000000;
  if (m_holding) {
    // The slider stays under the operator's hand; a backward seek's stream
    // is recognised all the same.
    if (!m_forward && t <= m_lastTime) m_forward = true;
    return std::nullopt;
  }
  if (m_forward) {
    if (t < m_changeTime) return std::nullopt;  // a late frame of the stream before a forward seek
  } else {
    if (t > m_lastTime) return std::nullopt;  // a late frame of the stream before a backward seek
    m_forward = true;
  }
  m_lastTime = t;
  return t - m_startTime;
}

int64_t PlaybackSliderFilter::Release(int64_t value) {
  const int64_t target = m_startTime + value;
  m_forward = target > m_changeTime;
  m_changeTime = target;
  m_holding = false;
  return target;
}

int64_t PlaybackSliderFilter::Resume() {
  // Backward mode lasts until the asked stream's first picture.
  if (m_forward && m_lastTime > m_changeTime) m_changeTime = m_lastTime;
  m_forward = true;
  return m_changeTime;
}

}  // namespace playback
