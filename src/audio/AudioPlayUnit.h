#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <deque>

namespace audio {

// The jitter queue of one listening tile: blocks of PCM in arrival order.
// Bounded by bytes (about one second of audio); the oldest blocks make room
// (counted: DroppedBlocks), but the block before the newest always stays, so
// that two blocks of any size fit and output can start whatever the block
// size. The tile fills it and its output player empties it, both on the main
// thread.
class AudioPlayUnit {
 public:
  static constexpr qsizetype kDefaultMaxBytes = 16000;

  explicit AudioPlayUnit(qsizetype maxBytes = kDefaultMaxBytes);

  void ClearAudioFrames();
  void PushAudioFrame(QByteArray frame);
  int GetAudioFrameCount() const;
  qsizetype QueuedBytes() const;
  // Blocks the bound dropped since the unit was made.
  uint64_t DroppedBlocks() const;
  // Whether at least bytes are queued in two blocks or more: since one
  // block always stays behind, output starts only then.
  bool HoldsAtLeast(qsizetype bytes) const;
  // Hands out up to maxBytes of the front block while more than one block is
  // queued (one always stays behind); false when it is not so. A block longer
  // than maxBytes is handed out over several calls.
  bool TakeFront(qsizetype maxBytes, QByteArray& out);

 private:
  std::deque<QByteArray> m_frames;
  qsizetype m_bytes = 0;
  qsizetype m_maxBytes;
  uint64_t m_dropped = 0;
};

}  // namespace audio
