#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "device/codec/LittleEndian.h"

namespace device {

// The small frame in which ROV3 recorders and IP cameras carry G.711 and IMA
// ADPCM audio: bytes 0, mode, N (data length in 16-bit words), 0, then 2N
// bytes of data. Several frames may follow each other in one audio packet.
class DeviceVoiceFrame {
 public:
  static constexpr size_t kHeadSize = 4;
  static constexpr size_t kMaxWords = 255;
  static constexpr uint8_t kModeAudio = 1;

  // Codec types chosen by the caller: they select the companding and whether
  // the code bytes are swapped in pairs.
  static constexpr int32_t kTypeALaw = 1;
  static constexpr int32_t kTypeULaw = 2;
  static constexpr int32_t kTypeALawSwapped = 65;
  static bool isALaw(int32_t type) { return type == kTypeALaw || type == kTypeALawSwapped; }
  static bool swapsPairs(int32_t type) { return type != kTypeALaw && type != kTypeULaw; }
  // Where sample i's code byte stands in the data.
  static size_t codeIndex(size_t sample, bool swapped) { return swapped ? sample ^ 1u : sample; }

  struct Head {
    uint8_t mode = 0;
    uint8_t words = 0;
    // Mode 1 in the low two bits and at least one word of data.
    bool carriesAudio() const { return (mode & 3u) == kModeAudio && words > 0; }
    size_t dataLength() const { return 2u * words; }
    size_t frameLength() const { return kHeadSize + dataLength(); }
  };

  // The head at the start of bytes; nothing when fewer than 4 bytes are given.
  static std::optional<Head> readHead(std::span<const uint8_t> bytes);
  // The head at the start of bytes when the whole frame it announces lies
  // inside them.
  static std::optional<Head> readWholeFrame(std::span<const uint8_t> bytes);
  // Writes 00 01 N 00 (the 16-bit values 0x0100 and N).
  static void writeHead(LittleEndian::Writer& out, uint8_t words);
  static void writeHead(std::span<uint8_t, kHeadSize> out, uint8_t words);
};

}  // namespace device
