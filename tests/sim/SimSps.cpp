#include "SimSps.h"

#include <cstdint>

namespace sim {

namespace {

// Exp-Golomb bit reading over the unit's payload with the emulation
// prevention bytes (00 00 03) taken out. Reading past the end sets failed.
class Bits {
 public:
  explicit Bits(const QByteArray& nal) {
    int zeros = 0;
    for (int i = 1; i < nal.size(); ++i) {
      const auto b = static_cast<uint8_t>(nal[i]);
      if (zeros >= 2 && b == 3) {
        zeros = 0;
        continue;
      }
      zeros = b == 0 ? zeros + 1 : 0;
      m_bytes.append(static_cast<char>(b));
    }
  }
  bool failed() const { return m_failed; }
  uint32_t bit() {
    if (m_at >= m_bytes.size() * 8) {
      m_failed = true;
      return 0;
    }
    const uint32_t v = (static_cast<uint8_t>(m_bytes[m_at / 8]) >> (7 - m_at % 8)) & 1u;
    ++m_at;
    return v;
  }
  uint32_t bits(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 1) | bit();
    return v;
  }
  uint32_t ue() {
    int leading = 0;
    while (bit() == 0 && !m_failed) {
      if (++leading > 31) {
        m_failed = true;
        return 0;
      }
    }
    return ((1u << leading) - 1) + bits(leading);
  }
  int32_t se() {
    const uint32_t v = ue();
    return (v & 1u) ? static_cast<int32_t>((v + 1) / 2) : -static_cast<int32_t>(v / 2);
  }

 private:
  QByteArray m_bytes;
  qsizetype m_at = 0;
  bool m_failed = false;
};

bool hasChromaFields(uint32_t profile) {
  for (uint32_t p : {100u, 110u, 122u, 244u, 44u, 83u, 86u, 118u, 128u, 138u, 139u, 134u, 135u}) {
    if (profile == p) return true;
  }
  return false;
}

void skipScalingList(Bits& in, int size) {
  int32_t last = 8, next = 8;
  for (int j = 0; j < size; ++j) {
    if (next != 0) next = (last + in.se() + 256) % 256;
    if (next != 0) last = next;
  }
}

}  // namespace

SimSps::Size SimSps::pictureSize(const QByteArray& nal) {
  if (nal.isEmpty() || (static_cast<uint8_t>(nal[0]) & 0x1F) != 7) return {};
  Bits in(nal);
  const uint32_t profile = in.bits(8);
  in.bits(16);  // constraint flags and level
  in.ue();      // parameter set id
  uint32_t chroma = 1;
  if (hasChromaFields(profile)) {
    chroma = in.ue();
    if (chroma == 3) in.bit();
    in.ue();
    in.ue();
    in.bit();
    if (in.bit()) {
      for (int i = 0; i < (chroma != 3 ? 8 : 12); ++i) {
        if (in.bit()) skipScalingList(in, i < 6 ? 16 : 64);
      }
    }
  }
  in.ue();  // frame number bits
  const uint32_t pocType = in.ue();
  if (pocType == 0) {
    in.ue();
  } else if (pocType == 1) {
    in.bit();
    in.se();
    in.se();
    const uint32_t cycle = in.ue();
    for (uint32_t i = 0; i < cycle && !in.failed(); ++i) in.se();
  }
  in.ue();   // reference frames
  in.bit();  // gaps allowed
  const uint32_t widthMbs = in.ue() + 1;
  const uint32_t heightUnits = in.ue() + 1;
  const uint32_t frameMbsOnly = in.bit();
  if (!frameMbsOnly) in.bit();
  in.bit();  // direct 8x8 inference
  uint32_t left = 0, right = 0, top = 0, bottom = 0;
  if (in.bit()) {
    left = in.ue();
    right = in.ue();
    top = in.ue();
    bottom = in.ue();
  }
  if (in.failed()) return {};
  const uint32_t cropX = (chroma == 1 || chroma == 2) ? 2 : 1;
  const uint32_t cropY = (chroma == 1 ? 2 : 1) * (2 - frameMbsOnly);
  const auto width = static_cast<int64_t>(widthMbs) * 16 - int64_t{cropX} * (left + right);
  const auto height = static_cast<int64_t>(heightUnits) * 16 * (2 - frameMbsOnly) - int64_t{cropY} * (top + bottom);
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) return {};
  return {static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace sim
