/*
 * Feeds a sink from a ring of buffers, copying out of the front one and adding a refill at the
 * back once it is used up. m_offset marks how far the front has been read, and m_available falls
 * with the bytes copied and rises with those refilled.
 */
#include "audio/AudioPullDevice.h"

#include <algorithm>
#include <cstring>

namespace audio {

AudioPullDevice::AudioPullDevice(Fill fill) : m_fill(std::move(fill)) {}

void AudioPullDevice::Prime(int count) {
  for (int i = 0; i < count; ++i) {
    m_buffers.push_back(m_fill());
    m_available += m_buffers.back().size();
  }
}

qint64 AudioPullDevice::bytesAvailable() const {
  return QIODevice::bytesAvailable() + m_available.load();
}

qint64 AudioPullDevice::readData(char* data, qint64 maxSize) {
  qint64 done = 0;
  while (done < maxSize && !m_buffers.empty()) {
    const QByteArray& front = m_buffers.front();
    const qint64 n = std::min<qint64>(maxSize - done, front.size() - m_offset);
    std::memcpy(data + done, front.constData() + m_offset, static_cast<size_t>(n));
    done += n;
    m_offset += n;
    m_available -= n;
    if (m_offset >= front.size()) {
      // This buffer is used up: refill it and put it back in line.
      m_buffers.pop_front();
      m_offset = 0;
      m_buffers.push_back(m_fill());
      m_available += m_buffers.back().size();
      // Without the break, a fill that keeps returning empty buffers would hold this loop forever.
      if (m_buffers.back().isEmpty()) break;  // nothing more to give this time
    }
  }
  m_served += done;
  return done;
}

}  // namespace audio
