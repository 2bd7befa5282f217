/*
 * Buffers captured bytes until a talk type's block is full, then hands the block on, either as it
 * is or narrowed to 8 bits. SetTalkType fixes the block size that Push cuts by; a leftover shorter
 * than a block waits for the next Push.
 */
#include "audio/AudioBlockAccumulator.h"

#include <QList>

namespace audio {

int AudioBlockAccumulator::CaptureBytesForTalkType(int talkType) {
  switch (talkType) {
    case 7: return 640;    // 40 ms
    case 6: return 3200;   // 200 ms
    case 5: return 2048;   // 128 ms
    default: return 480;   // 30 ms
  }
}

bool AudioBlockAccumulator::DeliversSixteenBits(int talkType) { return talkType == 6 || talkType == 7; }

void AudioBlockAccumulator::SetTalkType(int talkType) {
  m_talkType = talkType;
  m_blockBytes = CaptureBytesForTalkType(talkType);
  // Bytes gathered for the old talk type are dropped, so they don't open a block of the new one.
  m_pending.clear();
}

QByteArray AudioBlockAccumulator::ToEightBit(const char* data, qsizetype length) {
  QByteArray out(length / 2, Qt::Uninitialized);
  for (qsizetype i = 0; i < out.size(); ++i) {
    const auto high = static_cast<uint8_t>(data[2 * i + 1]);
    // Shifts signed to unsigned: sample 0x0000 gives 0x80, 0x7FFF gives 0xFF, and 0x8000 wraps
    // from 256 to 0.
    out[i] = static_cast<char>(static_cast<uint8_t>(high + 128));
  }
  return out;
}

void AudioBlockAccumulator::Push(const char* data, qsizetype length, const Deliver& deliver) {
  if (!data || length <= 0) return;
  m_pending.append(data, length);
  // Cut the blocks out first: a receiver may release this accumulator.
  QList<QByteArray> blocks;
  qsizetype offset = 0;
  while (m_pending.size() - offset >= m_blockBytes) {
    const char* block = m_pending.constData() + offset;
    blocks.append(DeliversSixteenBits(m_talkType) ? QByteArray(block, m_blockBytes) : ToEightBit(block, m_blockBytes));
    offset += m_blockBytes;
  }
  m_pending.remove(0, offset);
  if (!deliver) return;
  // Copied, because the receiver may destroy the object that holds deliver.
  const Deliver receiver = deliver;
  for (const QByteArray& b : blocks)
    receiver(reinterpret_cast<const uint8_t*>(b.constData()), static_cast<int>(b.size()));
}

}  // namespace audio
