#include "ui/LimitedLineEdit.h"

#include <QFocusEvent>

#include "platform/ViewFrame.h"
#include "platform/ViewTag.h"

LimitedLineEdit::LimitedLineEdit(const platform::Rect& frame) {
  platform::ViewFrame::setFrame(this, frame);
  connect(this, &QLineEdit::textEdited, this, &LimitedLineEdit::textDidChange);
}

void LimitedLineEdit::SetupLengthLimit(int32_t min, int32_t max) {
  m_limits.m_bLengthLimit = true;
  m_limits.m_iMinLength = min;
  m_limits.m_iMaxLength = max;
}

void LimitedLineEdit::setText(const QString& text) {
  if (text.isNull()) return;
  QLineEdit::setText(text);
  // A text set while the operator is not editing shows from its start.
  if (!hasFocus()) setCursorPosition(0);
}

void LimitedLineEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  // The window losing the keyboard (to an alert) is no leaving: the field
  // keeps its place and selection for when the keyboard comes back.
  if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) setCursorPosition(0);
}

int32_t LimitedLineEdit::tag() const { return platform::ViewTag::tag(this); }

void LimitedLineEdit::setTag(int32_t tag) { platform::ViewTag::setTag(this, tag); }

void LimitedLineEdit::textDidChange(const QString& typed) {
  const InputLimits::Verdict verdict = m_limits.check(typed);
  if (verdict.ok) return;
  QLineEdit::setText(QString());
  limitBroken(verdict);
}

void LimitedLineEdit::setRoundedBezel() {
  setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #8c8c8c; border-radius: 5px; padding: 0px 1px;"
                               " background: white; }"));
}
