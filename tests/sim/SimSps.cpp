/*
 * Walks an H.264 sequence parameter set bit by bit to reach the picture size. Bits first strips
 * the escape bytes, then pictureSize() reads the fields strictly in order, because most have no
 * fixed length and one skipped wrongly shifts all the later ones. A read past the end only sets a
 * lasting flag, which pictureSize() checks before it uses the result.
 */
#include "SimSps.h"

#include <cstdint>

namespace sim {

namespace {

// Bit reader over the payload with the emulation-prevention bytes removed.
class Bits {
 public:
  explicit Bits(const QByteArray& nal) {
    int zeros = 0;
    for (int i = 1; i < nal.size(); ++i) {  // byte 0 is the NAL header
      const auto b = static_cast<uint8_t>(nal[i]);
      // A 3 after two zeros is dropped and the count restarts: 00 00 03 01 becomes 00 00 01.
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
    const auto byte = static_cast<uint8_t>(m_bytes[static_cast<int>(m_at / 8)]);
    const uint32_t v = (byte >> (7 - m_at % 8)) & 1u;
    ++m_at;
    return v;
  }
  uint32_t bits(int n) {
    uint32_t v = 0;
    for (int i = 0; i < n; ++i) v = (v << 1) | bit();
    return v;
  }
  // Exp-Golomb code: count the zeros before the first 1, then read as many bits again. 00101 has
  // two zeros, so it gives 3 + 1 = 4. The limit of 31 keeps the shift within 32 bits.
  uint32_t ue() {
    int leading = 0;
    while (!m_failed && bit() == 0) {
      if (++leading > 31) {
        m_failed = true;
        return 0;
      }
    }
    return ((1u << leading) - 1) + bits(leading);
  }
  // Maps 1, 2, 3, 4 to 1, -1, 2, -2.
  int32_t se() {
    const uint32_t k = ue();
    return (k & 1) ? static_cast<int32_t>((k + 1) / 2) : -static_cast<int32_t>(k / 2);
  }

 private:
  QByteArray m_bytes;
  qint64 m_at = 0;
  bool m_failed = false;
};

bool hasChromaFormat(uint32_t profile) {
  switch (profile) {
    case 100: case 110: case 122: case 244: case 44: case 83: case 86: case 118: case 128: case 138: case 139:
    case 134: case 135:
      return true;
    default:
      return false;
  }
}

void skipScalingList(Bits& in, int size) {
  int last = 8, next = 8;
  for (int j = 0; j < size && !in.failed(); ++j) {
    // Once next is 0 the list holds no more values, so nothing further may be read.
    if (next != 0) next = (last + in.se() + 256) % 256;
    last = next == 0 ? last : next;
  }
}

}  // namespace

SimSps::Size SimSps::pictureSize(const QByteArray& nal) {
  if (nal.isEmpty() || (static_cast<uint8_t>(nal[0]) & 0x1F) != 7) return {};
  Bits in(nal);
  const uint32_t profile = in.bits(8);
  in.bits(16);  // constraint flags and level
  in.ue();      // set id
  // Profiles without the field use 4:2:0, which is 1.
  uint32_t chroma = 1;
  if (hasChromaFormat(profile)) {
    chroma = in.ue();
    if (chroma == 3) in.bit();  // separate colour planes
    in.ue();
    in.ue();    // bit depths
    in.bit();   // transform bypass
    if (in.bit()) {
      for (int i = 0; i < (chroma == 3 ? 12 : 8); ++i) {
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
    // The cap and the failure test stop a huge count from looping on.
    for (uint32_t i = 0; i < cycle && i < 256 && !in.failed(); ++i) in.se();
  }
  in.ue();   // reference frames
  in.bit();  // gaps allowed
  const uint32_t widthMbs = in.ue() + 1;
  const uint32_t heightUnits = in.ue() + 1;
  const uint32_t frameOnly = in.bit();
  if (!frameOnly) in.bit();
  in.bit();  // direct 8x8 inference
  uint32_t left = 0, right = 0, top = 0, bottom = 0;
  if (in.bit()) {
    left = in.ue();
    right = in.ue();
    top = in.ue();
    bottom = in.ue();
  }
  if (in.failed() || widthMbs > 1024 || heightUnits > 1024) return {};
  const uint32_t cropX = chroma == 0 || chroma == 3 ? 1 : 2;
  // Crop counts are in chroma units, doubled vertically for field coding. For 1080 lines: 68 * 16
  // - 2 * 4 = 1080.
  const uint32_t cropY = (chroma == 1 ? 2 : 1) * (2 - frameOnly);
  const int64_t width = int64_t{widthMbs} * 16 - int64_t{cropX} * (left + right);
  const int64_t height = int64_t{heightUnits} * 16 * (2 - frameOnly) - int64_t{cropY} * (top + bottom);
  if (width <= 0 || height <= 0) return {};
  return {static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace sim
