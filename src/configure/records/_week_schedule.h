#pragma once

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <span>

namespace configure {

// One weekly schedule: 7 days, Sunday first, of 24 little-endian 64-bit hour
// words, bit m of an hour word marking minute m (0 to 59). Bits 60 to 63
// carry nothing: they are ignored when read and written as 0.
class _week_schedule {
 public:
  static constexpr size_t kSize = 1344;
  static constexpr size_t kDays = 7;
  static constexpr size_t kDayBytes = 192;
  static constexpr int kMinutesPerDay = 1440;
  static constexpr uint64_t kMinuteBits = (uint64_t{1} << 60) - 1;

  using Day = std::bitset<kMinutesPerDay>;
  using Week = std::array<Day, kDays>;

  // The minutes of a 1344-byte record; a shorter span reads its missing
  // bytes as 0.
  static Week read(std::span<const uint8_t> record);
  // Rewrites all 168 hour words of the record (which must be 1344 bytes; a
  // shorter one is left untouched and false returned).
  static bool write(const Week& week, std::span<uint8_t> record);
};

}  // namespace configure
