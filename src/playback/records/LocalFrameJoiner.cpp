/*
 * Gathers units in one buffer until the sample time changes or the clip ends, when Take hands the
 * buffer over and resets it for the next frame.
 */
#include "playback/records/LocalFrameJoiner.h"

#include <QLoggingCategory>

namespace playback {

namespace {
Q_LOGGING_CATEGORY(lcLocalPlayback, "cms.playback.local", QtWarningMsg)
}

std::optional<LocalFrameJoiner::Frame> LocalFrameJoiner::Take() {
  std::optional<Frame> frame;
  if (!m_buffer.isEmpty() && !m_dropping) {
    // The time goes from milliseconds to microseconds, so 40 becomes 40000.
    frame = Frame{m_buffer, static_cast<int64_t>(m_bufferTime) * 1000, m_handed == 0};
    ++m_handed;
  }
  m_buffer.clear();
  m_dropping = false;
  return frame;
}

std::optional<LocalFrameJoiner::Frame> LocalFrameJoiner::Add(const uint8_t* unit, uint32_t length, uint64_t timeMs) {
  std::optional<Frame> done;
  // A first unit with a nonzero time also lands here; the buffer is still empty, so Take gives
  // nothing.
  if (timeMs != m_bufferTime) {
    done = Take();
    m_bufferTime = timeMs;
  }
  if (m_dropping) return done;
  // The buffer never exceeds the bound, so the room left cannot be negative.
  if (length > static_cast<uint32_t>(kMaxFrameBytes - m_buffer.size())) {
    qCWarning(lcLocalPlayback) << "frame of a clip larger than" << kMaxFrameBytes << "bytes dropped";
    m_dropping = true;
    m_buffer.clear();
    return done;
  }
  m_buffer.append(reinterpret_cast<const char*>(unit), static_cast<qsizetype>(length));
  return done;
}

std::optional<LocalFrameJoiner::Frame> LocalFrameJoiner::Finish() { return Take(); }

}  // namespace playback
