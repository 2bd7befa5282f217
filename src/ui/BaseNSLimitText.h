#pragma once

#include <QLineEdit>
#include <QPointer>
#include <cstdint>

#include "platform/Geometry.h"
#include "ui/InputLimits.h"

// A text field that checks the operator's typing against the limits its
// owner switched on (digits, hexadecimal letters, UTF-8 byte length, numeric
// range). A text that breaks one empties the field and opens one alert that
// names the limit; while an alert of the field is open the next failure only
// re-arms the alert. Text set from code is not checked and tells nobody.
class BaseNSLimitText : public QLineEdit {
  Q_OBJECT
 public:
  explicit BaseNSLimitText(const platform::Rect& frame = {});

  void SetupNumberLimit();
  void SetupNumberRangeLimit(int32_t min, int32_t max);
  void SetupCharacterLimit();
  void SetupLengthLimit(int32_t min, int32_t max);

  // A null text keeps the text shown.
  void setText(const QString& text);
  QString getText() const { return QLineEdit::text(); }
  QString text() const { return getText(); }
  void setHoldText(const QString&) {}
  int32_t tag() const;
  void setTag(int32_t tag);

  const InputLimits& limits() const { return m_limits; }
  int8_t m_bAlertClose = 1;

 protected:
  // The check of the text now being typed.
  void textDidChange(const QString& typed);

 private:
  InputLimits m_limits;
};
