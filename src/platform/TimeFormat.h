#pragma once

#include <QString>
#include <cstdint>

namespace platform {

// Gregorian date and time parts in the local time zone.
struct DateComponents {
  int year = 0, month = 0, day = 0, weekday = 0;  // weekday 1 = Sunday .. 7 = Saturday
  int hour = 0, minute = 0, second = 0;
};

// Local time texts and conversions (localtime_r, so TZ is honoured).
class TimeFormat {
 public:
  static DateComponents components(int64_t secondsSince1970);
  // "2013-04-07 09:05:00"; the year as a plain number.
  static QString LongTimeToString(int64_t secondsSince1970);
  // Seconds since local midnight.
  static int32_t GetLongTimeSecond(int64_t secondsSince1970);
  // Now as "2013-04-07_09-05-00" (snapshot names). Safe on any thread.
  static QString GetTimeString();
  // Now as "2013-04-07 09:05:00" (alarm lines).
  static QString GetDisplayTimeString();
  // "%d.%d.%d.%d" of the bytes from the lowest up.
  static QString LongToIPString(uint32_t value);
};

}  // namespace platform
