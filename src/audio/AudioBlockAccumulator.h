#pragma once

#include <QByteArray>
#include <cstdint>
#include <functional>

namespace audio {

// Gathers captured 16-bit PCM and hands it out in blocks of exactly the
// size a talk type asks for; for the 8-bit talk types each 16-bit sample
// becomes its high byte + 128.
class AudioBlockAccumulator {
 public:
  using Deliver = std::function<void(const uint8_t* data, int length)>;

  // Bytes of 16-bit capture that make one block for the talk type.
  static int CaptureBytesForTalkType(int talkType);
  // Whether the talk type is delivered as 16-bit PCM.
  static bool DeliversSixteenBits(int talkType);

  void SetTalkType(int talkType);
  int TalkType() const { return m_talkType; }
  int BlockBytes() const { return m_blockBytes; }
  // Appends captured bytes and delivers every complete block.
  void Push(const char* data, qsizetype length, const Deliver& deliver);
  void Clear() { m_pending.clear(); }

  // High byte + 128 of every little-endian 16-bit sample.
  static QByteArray ToEightBit(const char* data, qsizetype length);

 private:
  int m_talkType = 0;
  int m_blockBytes = CaptureBytesForTalkType(0);
  QByteArray m_pending;
};

}  // namespace audio
