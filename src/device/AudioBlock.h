#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <span>
#include <utility>

namespace device {

// One block of a channel's decoded sound (PCM) as a value, with its channel,
// time stamp and, once the device's connection object has named it, the
// device's UUID. The session copies the samples once when it makes the
// block; every holder after that shares them read-only (the tile's output
// queue keeps them without a copy).
class AudioBlock {
 public:
  AudioBlock() = default;

  // Null when there are no bytes. The block shares the bytes given.
  static AudioBlock Make(int channel, QByteArray bytes, int64_t timeStamp) {
    AudioBlock block;
    block.m_bytes = std::move(bytes);
    block.m_channel = channel;
    block.m_timeStamp = timeStamp;
    return block;
  }
  // Copies the bytes, or 16-bit samples as the bytes they are in memory.
  static AudioBlock Make(int channel, std::span<const uint8_t> bytes, int64_t timeStamp) {
    return Make(channel, QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())),
                timeStamp);
  }
  static AudioBlock OfSamples(int channel, std::span<const int16_t> samples, int64_t timeStamp) {
    return Make(channel, QByteArray(reinterpret_cast<const char*>(samples.data()),
                                    static_cast<qsizetype>(samples.size_bytes())),
                timeStamp);
  }
  // The same block (its bytes shared), as the named device's.
  AudioBlock OfDevice(const QString& uuid) const {
    AudioBlock named = *this;
    named.m_device = uuid;
    return named;
  }

  bool IsNull() const { return m_bytes.isEmpty(); }
  const QByteArray& Bytes() const { return m_bytes; }
  int Length() const { return static_cast<int>(m_bytes.size()); }
  int Channel() const { return m_channel; }
  int64_t TimeStamp() const { return m_timeStamp; }
  const QString& Device() const { return m_device; }

 private:
  QByteArray m_bytes;
  int m_channel = -1;
  int64_t m_timeStamp = 0;
  QString m_device;
};

}  // namespace device
