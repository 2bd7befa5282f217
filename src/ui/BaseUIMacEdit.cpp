/*
 * Edits a hardware address as six text fields, where the position in m_Mac is the byte index. The
 * field texts are the only store: SetMacAddress formats a value into one and GetMacAddress parses
 * it back. Both go through field(), which does the range check for them. Typing is not restricted,
 * so the parser has to cope with any text.
 */
#include "ui/BaseUIMacEdit.h"

#include "platform/Fonts.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSLable.h"

#include <QFontMetrics>

#include <algorithm>

using platform::ViewFrame;

namespace {
constexpr int kFields = 6;
constexpr double kGap = 5;
// A grey that reads at more than 4.5:1 on the light pages.
const QColor kDashColor(0x59, 0x59, 0x59);

int hexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9') return u - '0';
  if (u >= 'a' && u <= 'f') return u - 'a' + 10;
  if (u >= 'A' && u <= 'F') return u - 'A' + 10;
  return -1;
}
}  // namespace

BaseUIMacEdit::BaseUIMacEdit(const platform::Rect& frame) {
  ViewFrame::setFrame(this, frame);
  // The separators are as wide as their "-" needs, at least kGap.
  const QFont dashFont = platform::Fonts::systemFont();
  const double gap = std::max(kGap, QFontMetrics(dashFont).horizontalAdvance(QLatin1Char('-')) + 2.0);
  // Six fields share what five gaps leave. A width of 325 with gaps of 5 gives fields of 50: field
  // 1 starts at 55, the dash after it at 105 and field 2 at 110.
  const double w = (frame.width - (kFields - 1) * gap) / kFields;
  for (int i = 0; i < kFields; ++i) {
    auto* field = new BaseNSText({i * (w + gap), 0, w, frame.height});
    field->setAlignment(2);
    field->setRoundedBezel(true);
    field->setFont(platform::Fonts::systemFont(1.2));
    ViewFrame::addSubview(this, field);
    m_Mac.append(field);
    // The last field has no dash after it.
    if (i + 1 == kFields) break;
    auto* dash = new BaseNSLable({i * gap + (i + 1) * w, 0, gap, frame.height});
    dash->setStringValue(QStringLiteral("-"));
    dash->setTextColor(kDashColor);
    dash->setAlignment(2);
    dash->setContentsMargins(0, 0, 0, 0);
    dash->setFont(dashFont);
    ViewFrame::addSubview(this, dash);
  }
}

// Null for an index out of range and also for a field that has been destroyed, so callers need
// only one test.
BaseNSText* BaseUIMacEdit::field(int index) const {
  return index >= 0 && index < m_Mac.size() ? m_Mac[index].data() : nullptr;
}

void BaseUIMacEdit::SetMacAddress(int32_t index, int32_t value) {
  // The width 2 is a minimum: 10 shows as 0A, but 300 as 12C. The unsigned cast makes a negative
  // value print as its bit pattern, without a minus sign.
  if (BaseNSText* f = field(index)) f->setStringValue(QStringLiteral("%1").arg(uint32_t(value), 2, 16, QLatin1Char('0')).toUpper());
}

int32_t BaseUIMacEdit::readHexByte(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i].isSpace()) ++i;
  int32_t value = 0;
  // Stops after two digits or at the first other character, so the result stays within 0 to 255:
  // "FFF" gives 255, "1g" gives 1, and "0x1F" gives 0 because the x ends it.
  for (int n = 0; n < 2 && i < text.size(); ++n, ++i) {
    const int d = hexDigit(text[i]);
    if (d < 0) break;
    value = value * 16 + d;
  }
  return value;
}

int32_t BaseUIMacEdit::GetMacAddress(int32_t index) const {
  BaseNSText* f = field(index);
  return f ? readHexByte(f->stringValue()) : 0;
}

void BaseUIMacEdit::SetViewEnable(bool enable) {
  // Only the fields change; the dashes look the same in either state.
  for (const auto& f : m_Mac) {
    if (f) f->setEnabled(enable);
  }
}
