#include "platform/TextInteger.h"

#include <algorithm>
#include <limits>

namespace platform {

namespace {

// The leading integer clamped to -limit..limit - 1 (limit a power of two).
int64_t leadingInteger(const QString& text, uint64_t limit) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n && text[i].isSpace()) ++i;
  bool negative = false;
  if (i < n && (text[i] == u'-' || text[i] == u'+')) {
    negative = text[i] == u'-';
    ++i;
  }
  uint64_t magnitude = 0;
  for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    const uint64_t digit = text[i].unicode() - u'0';
    magnitude = magnitude > (limit - digit) / 10 ? limit : magnitude * 10 + digit;
  }
  if (negative) return magnitude == limit ? int64_t(0) - int64_t(limit - 1) - 1 : -int64_t(magnitude);
  return int64_t(std::min(magnitude, limit - 1));
}

}  // namespace

int32_t TextInteger::value(const QString& text) {
  return int32_t(leadingInteger(text, uint64_t(std::numeric_limits<int32_t>::max()) + 1));
}

int64_t TextInteger::value64(const QString& text) {
  return leadingInteger(text, uint64_t(std::numeric_limits<int64_t>::max()) + 1);
}

}  // namespace platform
