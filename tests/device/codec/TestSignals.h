#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace testsignal {

// A small deterministic noise source, so every run feeds the same samples.
class Noise {
 public:
  explicit Noise(uint32_t seed) : m_state(seed) {}
  // Uniform in -amplitude .. amplitude.
  int next(int amplitude) {
    m_state = m_state * 1664525u + 1013904223u;
    return static_cast<int>((m_state >> 8) % (2u * amplitude + 1)) - amplitude;
  }

 private:
  uint32_t m_state;
};

inline int16_t clamp16(double v) {
  if (v > 32767) return 32767;
  if (v < -32768) return -32768;
  return static_cast<int16_t>(std::lround(v));
}

// Speech-like sound at 8 kHz: a few harmonics of a gliding pitch under a
// syllable-rate envelope, plus noise.
inline std::vector<int16_t> speechLike(size_t n, double pitch, uint32_t seed) {
  std::vector<int16_t> out(n);
  Noise noise(seed);
  double phase = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / 8000.0;
    const double f = pitch * (1.0 + 0.2 * std::sin(2 * M_PI * 1.3 * t));
    phase += 2 * M_PI * f / 8000.0;
    const double envelope = 0.15 + 0.85 * std::fabs(std::sin(2 * M_PI * 3.0 * t));
    const double voiced = std::sin(phase) + 0.5 * std::sin(2 * phase + 0.3) + 0.25 * std::sin(3 * phase + 1.1);
    out[i] = clamp16(9000.0 * envelope * voiced + noise.next(600));
  }
  return out;
}

}  // namespace testsignal
