#include "ui/BaseNSLimitText.h"

#include "platform/Fonts.h"
#include "platform/ViewFrame.h"
#include "platform/ViewTag.h"
#include "ui/GlobalFunctions.h"

BaseNSLimitText::BaseNSLimitText(const platform::Rect& frame) {
  platform::ViewFrame::setFrame(this, frame);
  setFont(platform::Fonts::systemFont(1.2));
  setStyleSheet(QStringLiteral("QLineEdit { border: 1px solid #8c8c8c; border-radius: 5px; padding: 0px 3px;"
                               " background: white; }"));
  connect(this, &QLineEdit::textEdited, this, &BaseNSLimitText::textDidChange);
}

void BaseNSLimitText::SetupNumberLimit() { m_limits.m_bNumberLimit = true; }

void BaseNSLimitText::SetupNumberRangeLimit(int32_t min, int32_t max) {
  m_limits.m_bNumberRangeLimit = true;
  m_limits.m_NumberMinValue = min;
  m_limits.m_NumberMaxValue = max;
}

void BaseNSLimitText::SetupCharacterLimit() { m_limits.m_bCharacterLimit = true; }

void BaseNSLimitText::SetupLengthLimit(int32_t min, int32_t max) {
  m_limits.m_bLengthLimit = true;
  m_limits.m_iMinLength = min;
  m_limits.m_iMaxLength = max;
}

void BaseNSLimitText::setText(const QString& text) {
  if (!text.isNull()) QLineEdit::setText(text);
}

int32_t BaseNSLimitText::tag() const { return platform::ViewTag::tag(this); }

void BaseNSLimitText::setTag(int32_t tag) { platform::ViewTag::setTag(this, tag); }

void BaseNSLimitText::textDidChange(const QString& typed) {
  const InputLimits::Verdict verdict = m_limits.check(typed);
  if (verdict.ok) return;
  QLineEdit::setText(QString());
  if (m_bAlertClose == 0) {
    m_bAlertClose = 1;
    return;
  }
  m_bAlertClose = 0;
  GlobalFunctions::ShowMessageAlert(InputLimits::alertText(verdict),
                                    platform::AlertReply(this, [this](int) { m_bAlertClose = 1; }));
}
