#pragma once

#include <QByteArray>

#include <cstdint>

namespace sim {

// The format descriptors the simulated devices send before a channel's
// video and audio: the 40-byte bitmap header and the wave format (18 bytes
// and two pad bytes).
class SimFormats {
 public:
  static QByteArray bitmapHeader(uint32_t width, uint32_t height);
  static QByteArray waveFormat(uint16_t tag, uint32_t bytesPerSecond, uint16_t blockAlign, uint16_t bits);
};

}  // namespace sim
