/*
 * Makes test tones and codes them as A-law or IMA ADPCM, bare or in voice frames. A-law codes each
 * sample by itself, so its frames are independent. ADPCM codes the difference from a running
 * prediction, so its state passes from sample to sample and from frame to frame, and each frame
 * head records it.
 */
#include "SimAudio.h"

#include "SimBytes.h"

#include <algorithm>
#include <cmath>

namespace sim {

namespace {
const int kSteps[89] = {7,     8,     9,     10,    11,    12,    13,    14,    16,    17,    19,    21,    23,
                        25,    28,    31,    34,    37,    41,    45,    50,    55,    60,    66,    73,    80,
                        88,    97,    107,   118,   130,   143,   157,   173,   190,   209,   230,   253,   279,
                        307,   337,   371,   408,   449,   494,   544,   598,   658,   724,   796,   876,   963,
                        1060,  1166,  1282,  1411,  1552,  1707,  1878,  2066,  2272,  2499,  2749,  3024,  3327,
                        3660,  4026,  4428,  4871,  5358,  5894,  6484,  7132,  7845,  8630,  9493,  10442, 11487,
                        12635, 13899, 15289, 16818, 18500, 20350, 22385, 24623, 27086, 29794, 32767};
// Indexed by the 4-bit code. Small differences lower the step index by one and large ones raise
// it; the sign bit has no influence, so both halves match.
const int kIndexMoves[16] = {-1, -1, -1, -1, 2, 4, 6, 8, -1, -1, -1, -1, 2, 4, 6, 8};

struct AdpcmState {
  int predicted = 0;
  int index = 0;
};

// Codes the difference in step, half step and quarter step, and updates the state just as a
// decoder will. From a fresh state, sample 20 meets step 7: all three bits are set, the prediction
// moves 7 + 3 + 1 = 11, and the index rises to 8.
int adpcmCode(int sample, AdpcmState& s) {
  int step = kSteps[s.index];
  int diff = sample - s.predicted;
  const int sign = diff < 0 ? 8 : 0;
  if (sign) diff = -diff;
  int code = 0;
  int moved = step >> 3;
  if (diff >= step) { code = 4; diff -= step; moved += step; }
  step >>= 1;
  if (diff >= step) { code |= 2; diff -= step; moved += step; }
  step >>= 1;
  if (diff >= step) { code |= 1; moved += step; }
  // Follows the decoder's rebuilt value rather than the true sample, so rounding errors do not
  // pile up.
  s.predicted = std::clamp(sign ? s.predicted - moved : s.predicted + moved, -32768, 32767);
  code |= sign;
  s.index = std::clamp(s.index + kIndexMoves[code], 0, 88);
  return code;
}
}  // namespace

std::vector<int16_t> SimAudio::tone(int samples, double hertz, int amplitude, int startSample) {
  std::vector<int16_t> pcm(static_cast<size_t>(samples));
  for (int i = 0; i < samples; ++i) {
    // Passing the number of samples already made as startSample continues the wave without a jump.
    // The amplitude must fit 16 bits.
    pcm[static_cast<size_t>(i)] =
        static_cast<int16_t>(std::lround(amplitude * std::sin(2.0 * M_PI * hertz * (startSample + i) / 8000.0)));
  }
  return pcm;
}

// Example: 1000 >> 3 is 125, which falls in segment 2; the code 0x2F XOR 0xD5 gives 0xFA.
uint8_t SimAudio::aLaw(int16_t sample) {
  static const int kSegmentEnds[8] = {0x1F, 0x3F, 0x7F, 0xFF, 0x1FF, 0x3FF, 0x7FF, 0xFFF};
  int value = sample >> 3;
  int mask = 0xD5;
  if (value < 0) {
    mask = 0x55;
    // Maps -1 to 0 and -4096 to 4095, so the lowest sample still fits the last segment.
    value = -value - 1;
  }
  int segment = 0;
  while (segment < 8 && value > kSegmentEnds[segment]) ++segment;
  if (segment >= 8) return static_cast<uint8_t>(0x7F ^ mask);
  int code = segment << 4;
  code |= segment < 2 ? (value >> 1) & 0x0F : (value >> segment) & 0x0F;
  return static_cast<uint8_t>(code ^ mask);
}

QByteArray SimAudio::bareALaw(const std::vector<int16_t>& pcm) {
  QByteArray out;
  for (int16_t s : pcm) out.append(static_cast<char>(aLaw(s)));
  return out;
}

QByteArray SimAudio::aLawFrames(const std::vector<int16_t>& pcm, int frameSamples) {
  QByteArray out;
  for (size_t at = 0; at < pcm.size(); at += static_cast<size_t>(frameSamples)) {
    // Lengths are given in 16-bit words, so an odd sample at the end of a frame is dropped.
    // frameSamples must be positive, or the loop would not advance.
    const size_t n = std::min(pcm.size() - at, static_cast<size_t>(frameSamples)) & ~size_t{1};
    SimBytes::u16(out, 0x0100);
    SimBytes::u16(out, static_cast<uint32_t>(n / 2));
    for (size_t i = 0; i < n; ++i) out.append(static_cast<char>(aLaw(pcm[at + i])));
  }
  return out;
}

QByteArray SimAudio::adpcmFrames(const std::vector<int16_t>& pcm) {
  QByteArray out;
  AdpcmState state;
  // A tail shorter than 320 samples is left out.
  for (size_t at = 0; at + 320 <= pcm.size(); at += 320) {
    SimBytes::u16(out, 0x0100);
    // 160 data bytes plus 4 bytes of coder state make 82 words.
    SimBytes::u16(out, 320 / 4 + 2);
    SimBytes::u16(out, static_cast<uint16_t>(static_cast<int16_t>(state.predicted)));
    SimBytes::u8(out, static_cast<uint32_t>(state.index));
    SimBytes::u8(out, 0);
    for (size_t i = 0; i < 320; i += 2) {
      // The earlier sample goes into the high nibble and must be coded first, because each call
      // changes the state.
      const int high = adpcmCode(pcm[at + i], state);
      const int low = adpcmCode(pcm[at + i + 1], state);
      out.append(static_cast<char>((high << 4) | low));
    }
  }
  return out;
}

}  // namespace sim
