#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace sim {

// The simulators' own audio coders: G.711 A-law and IMA ADPCM, packed into the
// devices' voice frames (bytes 0, 1, N words, 0, then the data).
class SimAudio {
 public:
  // A sine tone at 8,000 samples per second.
  static std::vector<int16_t> tone(int samples, double hertz, int amplitude, int startSample = 0);
  static uint8_t aLaw(int16_t sample);
  // A-law codes without frame heads.
  static QByteArray bareALaw(const std::vector<int16_t>& pcm);
  // A-law voice frames of framesSamples samples each.
  static QByteArray aLawFrames(const std::vector<int16_t>& pcm, int frameSamples = 320);
  // IMA ADPCM voice frames of 320 samples, each carrying the coder state
  // before its block.
  static QByteArray adpcmFrames(const std::vector<int16_t>& pcm);
};

}  // namespace sim
