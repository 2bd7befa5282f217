#include "device/DiscoveryReply.h"

#include <climits>

namespace device {

namespace {
// Decimal value at the start of text: leading white space skipped, an
// optional sign, digits up to the first other character; 0 without digits.
int leadingInteger(QStringView text) {
  qsizetype i = 0;
  while (i < text.size() && text[i].isSpace() && text[i] != u'\n') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
    negative = text[i] == u'-';
    ++i;
  }
  long long value = 0;
  for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i) {
    value = value * 10 + (text[i].unicode() - u'0');
    if (value > INT_MAX) {
      value = static_cast<long long>(INT_MAX) + (negative ? 1 : 0);
      break;
    }
  }
  return static_cast<int>(negative ? -value : value);
}

// The value behind the first occurrence of key, or nothing.
bool valueOf(const QString& text, QLatin1StringView key, int* out) {
  const qsizetype at = text.indexOf(key);
  if (at < 0) return false;
  const qsizetype from = at + key.size();
  qsizetype to = text.indexOf(u'\n', from);
  if (to < 0) to = text.size();
  *out = leadingInteger(QStringView(text).mid(from, to - from));
  return true;
}
}  // namespace

DiscoveryReply DiscoveryReply::parse(const QString& text) {
  DiscoveryReply reply;
  if (!valueOf(text, QLatin1StringView("DataPort="), &reply.dataPort)) {
    valueOf(text, QLatin1StringView("NetPort="), &reply.dataPort);
  }
  valueOf(text, QLatin1StringView("CmdPort="), &reply.cmdPort);
  valueOf(text, QLatin1StringView("ServerType="), &reply.serverType);
  return reply;
}

}  // namespace device
