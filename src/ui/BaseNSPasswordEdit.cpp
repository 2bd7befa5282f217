#include "ui/BaseNSPasswordEdit.h"

#include "platform/ViewFrame.h"
#include "platform/ViewTag.h"
#include "ui/GlobalFunctions.h"

BaseNSPasswordEdit::BaseNSPasswordEdit(const platform::Rect& frame) {
  platform::ViewFrame::setFrame(this, frame);
  setEchoMode(QLineEdit::Password);
  connect(this, &QLineEdit::textEdited, this, &BaseNSPasswordEdit::textDidChange);
}

void BaseNSPasswordEdit::SetupLengthLimit(int32_t min, int32_t max) {
  m_limits.m_bLengthLimit = true;
  m_limits.m_iMinLength = min;
  m_limits.m_iMaxLength = max;
}

void BaseNSPasswordEdit::setText(const QString& text) {
  if (!text.isNull()) QLineEdit::setText(text);
}

int32_t BaseNSPasswordEdit::tag() const { return platform::ViewTag::tag(this); }

void BaseNSPasswordEdit::setTag(int32_t tag) { platform::ViewTag::setTag(this, tag); }

void BaseNSPasswordEdit::textDidChange(const QString& typed) {
  const InputLimits::Verdict verdict = m_limits.check(typed);
  if (verdict.ok) return;
  QLineEdit::setText(QString());
  GlobalFunctions::ShowMessageAlert(InputLimits::alertText(verdict));
}
