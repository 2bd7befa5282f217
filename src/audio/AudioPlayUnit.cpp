/*
 * Keeps PCM blocks in a byte-bounded queue, dropping from the front when a new block does not fit
 * and handing data out from the front as well. m_bytes is adjusted with each change to m_frames,
 * so the bound check needs no walk over the blocks.
 */
#include "audio/AudioPlayUnit.h"

#include <algorithm>

namespace audio {

AudioPlayUnit::AudioPlayUnit(qsizetype maxBytes) : m_maxBytes(std::max<qsizetype>(1, maxBytes)) {}

void AudioPlayUnit::ClearAudioFrames() {
  m_frames.clear();
  m_bytes = 0;
}

void AudioPlayUnit::PushAudioFrame(QByteArray frame) {
  if (frame.isEmpty()) return;
  // With a bound of 16000, two blocks of 6400 queued and a third arriving, 19200 is too much, so
  // the oldest goes and 12800 remain.
  while (m_frames.size() > 1 && m_bytes + frame.size() > m_maxBytes) {
    m_bytes -= m_frames.front().size();
    m_frames.pop_front();
    ++m_dropped;
  }
  m_bytes += frame.size();
  m_frames.push_back(std::move(frame));
}

int AudioPlayUnit::GetAudioFrameCount() const {
  return static_cast<int>(m_frames.size());
}

qsizetype AudioPlayUnit::QueuedBytes() const {
  return m_bytes;
}

uint64_t AudioPlayUnit::DroppedBlocks() const {
  return m_dropped;
}

bool AudioPlayUnit::HoldsAtLeast(qsizetype bytes) const {
  return m_frames.size() >= 2 && m_bytes >= bytes;
}

bool AudioPlayUnit::TakeFront(qsizetype maxBytes, QByteArray& out) {
  if (m_frames.size() <= 1 || maxBytes <= 0) return false;
  QByteArray& front = m_frames.front();
  if (front.size() <= maxBytes) {
    out = std::move(front);
    m_frames.pop_front();
  } else {
    out = front.left(maxBytes);
    front.remove(0, maxBytes);
  }
  // In both branches out is exactly what left the queue.
  m_bytes -= out.size();
  return true;
}

}  // namespace audio
