/*
 * Switches on single limits in m_limits and answers a broken one with an alert, using
 * m_bAlertClose to hold back repeats.
 */
#include "ui/BaseNSLimitText.h"

#include "platform/Fonts.h"
#include "ui/GlobalFunctions.h"

BaseNSLimitText::BaseNSLimitText(const platform::Rect& frame) : LimitedLineEdit(frame) {
  setFont(platform::Fonts::systemFont(1.2));
  setRoundedBezel();
}

void BaseNSLimitText::SetupNumberLimit() { m_limits.m_bNumberLimit = true; }

void BaseNSLimitText::SetupNumberRangeLimit(int32_t min, int32_t max) {
  m_limits.m_bNumberRangeLimit = true;
  m_limits.m_NumberMinValue = min;
  m_limits.m_NumberMaxValue = max;
}

void BaseNSLimitText::SetupCharacterLimit() { m_limits.m_bCharacterLimit = true; }

void BaseNSLimitText::limitBroken(const InputLimits::Verdict& verdict) {
  // 1 means the next failure opens an alert. Without a reply in between, the first failure alerts,
  // the second only sets the flag back, and the third alerts again.
  if (m_bAlertClose == 0) {
    m_bAlertClose = 1;
    return;
  }
  m_bAlertClose = 0;
  GlobalFunctions::ShowMessageAlert(InputLimits::alertText(verdict),
                                    platform::AlertReply(this, [this](int) { m_bAlertClose = 1; }));
}
