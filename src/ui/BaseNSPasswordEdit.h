#pragma once

#include <QLineEdit>
#include <cstdint>

#include "platform/Geometry.h"
#include "ui/InputLimits.h"

// A masked text field with the byte-length limit of the limit field. Every
// failure empties it and opens an alert. Its text is never logged.
class BaseNSPasswordEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit BaseNSPasswordEdit(const platform::Rect& frame = {});

  void SetupLengthLimit(int32_t min, int32_t max);
  // A null text keeps the text.
  void setText(const QString& text);
  QString getText() const { return QLineEdit::text(); }
  QString text() const { return getText(); }
  void setHoldText(const QString&) {}
  int32_t tag() const;
  void setTag(int32_t tag);
  const InputLimits& limits() const { return m_limits; }

 protected:
  void textDidChange(const QString& typed);

 private:
  InputLimits m_limits;
};
