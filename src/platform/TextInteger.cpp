#include "platform/TextInteger.h"

#include <algorithm>
#include <limits>

namespace platform {

int32_t TextInteger::value(const QString& text) {
  qsizetype i = 0;
  const qsizetype n = text.size();
  while (i < n && text[i].isSpace()) ++i;
  bool negative = false;
  if (i < n && (text[i] == u'-' || text[i] == u'+')) {
    negative = text[i] == u'-';
    ++i;
  }
  constexpr int64_t kLimit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
  int64_t magnitude = 0;
  for (; i < n && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    magnitude = std::min<int64_t>(magnitude * 10 + (text[i].unicode() - u'0'), kLimit);
  }
  if (negative) return int32_t(-magnitude);
  return int32_t(std::min<int64_t>(magnitude, kLimit - 1));
}

}  // namespace platform
