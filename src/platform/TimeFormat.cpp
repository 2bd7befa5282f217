#include "platform/TimeFormat.h"

#include <ctime>
#include <limits>

namespace platform {

namespace {

QString twoDigits(int value) { return QString::number(value).rightJustified(2, u'0'); }

QString dateAndTime(const DateComponents& c, QChar dateTimeSeparator, QChar timeSeparator) {
  return QString::number(c.year) + u'-' + twoDigits(c.month) + u'-' + twoDigits(c.day) + dateTimeSeparator +
         twoDigits(c.hour) + timeSeparator + twoDigits(c.minute) + timeSeparator + twoDigits(c.second);
}

int64_t now() { return int64_t(std::time(nullptr)); }

}  // namespace

DateComponents TimeFormat::components(int64_t secondsSince1970) {
  DateComponents result;
  if (secondsSince1970 < std::numeric_limits<time_t>::min() || secondsSince1970 > std::numeric_limits<time_t>::max()) {
    return result;
  }
  const time_t seconds = time_t(secondsSince1970);
  struct tm parts {};
  if (!localtime_r(&seconds, &parts)) return result;
  result.year = parts.tm_year + 1900;
  result.month = parts.tm_mon + 1;
  result.day = parts.tm_mday;
  result.weekday = parts.tm_wday + 1;
  result.hour = parts.tm_hour;
  result.minute = parts.tm_min;
  result.second = parts.tm_sec;
  return result;
}

QString TimeFormat::LongTimeToString(int64_t secondsSince1970) {
  return dateAndTime(components(secondsSince1970), u' ', u':');
}

int32_t TimeFormat::GetLongTimeSecond(int64_t secondsSince1970) {
  const DateComponents c = components(secondsSince1970);
  return c.hour * 3600 + c.minute * 60 + c.second;
}

QString TimeFormat::GetTimeString() { return dateAndTime(components(now()), u'_', u'-'); }

QString TimeFormat::GetDisplayTimeString() { return dateAndTime(components(now()), u' ', u':'); }

QString TimeFormat::LongToIPString(uint32_t value) {
  return QStringLiteral("%1.%2.%3.%4")
      .arg(value & 0xFFu)
      .arg((value >> 8) & 0xFFu)
      .arg((value >> 16) & 0xFFu)
      .arg((value >> 24) & 0xFFu);
}

}  // namespace platform
