#pragma once

#include <QByteArray>

#include <cstdint>
#include <optional>

namespace playback {

// Joins the units a clip reader hands out one by one into frames: the units
// of one sample time (each behind its start code) make one frame, complete
// when a unit of another time arrives or the clip ends. The first frame
// handed over is the key frame. A frame growing past kMaxFrameBytes is
// dropped with one log line.
class LocalFrameJoiner {
 public:
  static constexpr int kMaxFrameBytes = 8 * 1024 * 1024;

  struct Frame {
    QByteArray data;
    int64_t timeStampMicros = 0;
    bool key = false;
  };

  // One unit of sample time timeMs: the frame completed by it, if any.
  std::optional<Frame> Add(const uint8_t* unit, uint32_t length, uint64_t timeMs);
  // The clip ended: the frame still held, if any.
  std::optional<Frame> Finish();

  int framesHanded() const { return m_handed; }

 private:
  std::optional<Frame> Take();

  QByteArray m_buffer;
  uint64_t m_bufferTime = 0;
  bool m_dropping = false;
  int m_handed = 0;
};

}  // namespace playback
