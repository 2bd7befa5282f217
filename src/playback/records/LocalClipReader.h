#pragma once

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

#include "media/Mp4Reader.h"
#include "playback/records/LocalFrameJoiner.h"
#include "playback/records/LocalPlaybackTiming.h"

namespace playback {

// Reads a local clip as the frames the tile takes: one unit a step, the
// units of one sample time joined into one frame (timestamps in
// microseconds, the first frame the key frame). The clip ends when the
// reader has no unit left, after its last frame.
class LocalClipReader {
 public:
  LocalClipReader();

  // False when the path does not exist or the file is no readable clip.
  bool Open(const QString& path);
  uint32_t width() const { return m_reader.GetVideoWidth(); }
  uint32_t height() const { return m_reader.GetVideoHeight(); }
  uint32_t sampleCount() const { return m_samples; }
  const LocalPlaybackTiming& timing() const { return m_timing; }

  // One unit read: the frame it completes, if any (at the end, the last one).
  std::optional<LocalFrameJoiner::Frame> ReadStep();
  bool ended() const { return m_ended; }

 private:
  media::Mp4Reader m_reader;
  std::vector<uint8_t> m_buffer;
  LocalFrameJoiner m_joiner;
  LocalPlaybackTiming m_timing;
  uint32_t m_samples = 0;
  bool m_open = false;
  bool m_ended = false;
};

}  // namespace playback
