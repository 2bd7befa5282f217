/*
 * Converts a weekly schedule between its packed hour words and one bitset of 1440 minutes per day;
 * read and write use the same offsets, so day 2, hour 3 lies at byte 2 * 192 + 3 * 8 = 408 in
 * both.
 */
#include "configure/records/_week_schedule.h"

#include "device/codec/LittleEndian.h"

namespace configure {

_week_schedule::Week _week_schedule::read(std::span<const uint8_t> record) {
  Week week;
  for (size_t d = 0; d < kDays; ++d) {
    for (int h = 0; h < 24; ++h) {
      uint64_t word = 0;
      device::LittleEndian::readU64(record, d * kDayBytes + static_cast<size_t>(h) * 8, word);
      word &= kMinuteBits;
      // Shifting the word down ends the loop after its last set minute, so an empty hour costs no
      // pass. Bit 5 of hour 13 sets minute 785.
      for (int m = 0; word != 0 && m < 60; ++m, word >>= 1) {
        if (word & 1) week[d].set(static_cast<size_t>(h * 60 + m));
      }
    }
  }
  return week;
}

bool _week_schedule::write(const Week& week, std::span<uint8_t> record) {
  if (record.size() < kSize) return false;
  for (size_t d = 0; d < kDays; ++d) {
    for (int h = 0; h < 24; ++h) {
      uint64_t word = 0;
      for (int m = 0; m < 60; ++m) {
        if (week[d].test(static_cast<size_t>(h * 60 + m))) word |= uint64_t{1} << m;
      }
      device::LittleEndian::writeU64(record, d * kDayBytes + static_cast<size_t>(h) * 8, word);
    }
  }
  return true;
}

}  // namespace configure
