/*
 * Converts picked local dates to seconds through the C library's time zone rules.
 */
#include "playback/records/PlaybackSearchRange.h"

#include <ctime>

namespace playback {

int64_t PlaybackSearchRange::LocalInstant(int year, int month, int day, int hour, int minute, int second) {
  tzset();
  std::tm parts{};
  // std::tm counts years from 1900 and months from 0.
  parts.tm_year = year - 1900;
  parts.tm_mon = month - 1;
  parts.tm_mday = day;
  parts.tm_hour = hour;
  parts.tm_min = minute;
  parts.tm_sec = second;
  parts.tm_isdst = -1;  // let the zone decide whether summer time applies
  return static_cast<int64_t>(std::mktime(&parts));
}

PlaybackSearchRange PlaybackSearchRange::FromPicked(int year, int month, int day, int hour, int minute, int second) {
  // The end is converted by itself, not added to the start, so days of 23 or 25 hours still end
  // correctly.
  return {LocalInstant(year, month, day, hour, minute, second), LocalInstant(year, month, day, 23, 59, 59)};
}

}  // namespace playback
