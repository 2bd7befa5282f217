/*
 * Tests a text against the limits that are switched on, in a fixed order: digits, letters, length,
 * number range. The first one broken ends the check and gives the verdict, which alertText later
 * turns into words for the operator.
 */
#include "ui/InputLimits.h"

#include <QByteArray>

#include "platform/TextFormat.h"
#include "platform/TextInteger.h"
#include "ui/GlobalFunctions.h"

namespace {

// True for empty bytes, so an empty text can fail only the length or the range limit.
bool allBytes(const QByteArray& bytes, bool (*allowed)(char)) {
  for (char c : bytes) {
    if (!allowed(c)) return false;
  }
  return true;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isHexLetter(char c) { return (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

InputLimits::Verdict fail(const char* key, bool withBounds = false, int32_t low = 0, int32_t high = 0) {
  return {false, QString::fromLatin1(key), withBounds, low, high};
}

}  // namespace

InputLimits::Verdict InputLimits::check(const QString& text) const {
  const QByteArray utf8 = text.toUtf8();
  if (m_bNumberLimit && !allBytes(utf8, isDigit)) return fail("Edit_Limit_Digit");
  if (m_bCharacterLimit && !allBytes(utf8, isHexLetter)) return fail("Edit_Limit_Char");
  // Both bounds are allowed values. With 1 to 3, "été" fails: three characters, but five bytes in
  // UTF-8.
  if (m_bLengthLimit && (utf8.size() > m_iMaxLength || utf8.size() < m_iMinLength))
    return fail("Edit_Limit_Length", true, m_iMinLength, m_iMaxLength);
  if (m_bNumberRangeLimit) {
    const int32_t value = platform::TextInteger::value(text);
    if (value < m_NumberMinValue || value > m_NumberMaxValue)
      return fail("Edit_Limit_NumberRange", true, m_NumberMinValue, m_NumberMaxValue);
  }
  return {};
}

QString InputLimits::alertText(const Verdict& verdict) {
  const QString text = GlobalFunctions::GetLocalString(verdict.key);
  if (!verdict.withBounds) return text;
  // The arguments follow the order of the placeholders: text, lower bound, upper bound.
  return platform::TextFormat::fill(QStringLiteral("%@(%d-%d)"), {text, verdict.low, verdict.high});
}
