#pragma once

#include <QString>

#include <array>
#include <cstdint>

namespace configure {

// The encoding budget of a recorder's streams, counted in CIF frames per
// second: the resolution bits, what a channel costs at a resolution and
// rate, the highest rate a remainder allows, and the two rate conversions.
// A resolution word that is not one of the seven bits costs nothing and
// allows nothing.
class FrameBudget {
 public:
  static constexpr uint32_t kQCIF = 0x01, kCIF = 0x02, kHD1 = 0x04, kD1 = 0x08, k1080P = 0x10, k720P = 0x20,
                            kWD1 = 0x40;
  // In the order selector items are built.
  static constexpr std::array<uint32_t, 7> kResolutions = {kQCIF, kCIF, kHD1, kD1, k1080P, k720P, kWD1};

  // "QCIF" ... "WD1"; empty for another value.
  static QString title(uint32_t resolution);
  // The cost of one channel at rate r: QCIF r / 4, CIF r, HD1 and 720P 2 r,
  // D1 4 r, 1080P and WD1 8 r.
  static int cost(uint32_t resolution, int rate);
  // The highest rate a remainder or share r (CIF frames) allows: QCIF 4 r,
  // CIF r, HD1 and 720P r / 2, D1 r / 4, 1080P and WD1 r / 8 (signed).
  static int64_t cap(uint32_t resolution, int64_t remainder);
  // CIF frames as frames of the resolution (unsigned shifts).
  static uint32_t RealRate(uint32_t cifRate, uint32_t resolution);
  // Frames of the resolution as CIF frames.
  static uint32_t UsedRate(uint32_t rate, uint32_t resolution);
};

}  // namespace configure
