/*
 * Turns a clip's units into frames, one unit per ReadStep, so a frame comes out only when the next
 * one's first unit is read or the clip ends.
 */
#include "playback/records/LocalClipReader.h"

#include <QFileInfo>

namespace playback {

LocalClipReader::LocalClipReader() : m_buffer(media::Mp4Reader::kNaluBufferSize) {}

bool LocalClipReader::Open(const QString& path) {
  if (m_open || !QFileInfo::exists(path)) return false;
  if (m_reader.Open(path.toUtf8().constData()) != 0) return false;
  m_open = true;
  m_samples = m_reader.GetSampleCount(true);
  m_timing = LocalPlaybackTiming::FromClip(m_samples, m_reader.GetDuration());
  return true;
}

std::optional<LocalFrameJoiner::Frame> LocalClipReader::ReadStep() {
  if (!m_open || m_ended) return std::nullopt;
  uint32_t length = 0;
  uint64_t time = 0;
  if (!m_reader.ReadVideoNalu(m_buffer.data(), static_cast<uint32_t>(m_buffer.size()), &length, &time)) {
    // A failed read counts as the end: the held frame goes out once, and later steps give nothing.
    m_ended = true;
    return m_joiner.Finish();
  }
  return m_joiner.Add(m_buffer.data(), length, time);
}

}  // namespace playback
