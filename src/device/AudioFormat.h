#pragma once

#include "device/tWAVEFORMATEX.h"

#include <QString>

#include <cstdint>

namespace device {

// A channel's audio format as a value: the descriptor of the sound that
// follows as the session reports it (the tile's output opens by its average
// byte rate), with the channel and, once the device's connection object has
// named it, the device's UUID. It travels the audio's route in the same
// calls, so it stays in order with the blocks it precedes.
class AudioFormat {
 public:
  AudioFormat() = default;
  AudioFormat(int channel, const tWAVEFORMATEX& descriptor) : m_channel(channel), m_descriptor(descriptor) {}

  // The same format, as the named device's.
  AudioFormat OfDevice(const QString& uuid) const {
    AudioFormat named = *this;
    named.m_device = uuid;
    return named;
  }

  int Channel() const { return m_channel; }
  const tWAVEFORMATEX& Descriptor() const { return m_descriptor; }
  int64_t AverageBytesPerSecond() const { return m_descriptor.nAvgBytesPerSec; }
  const QString& Device() const { return m_device; }

 private:
  int m_channel = -1;
  tWAVEFORMATEX m_descriptor;
  QString m_device;
};

}  // namespace device
