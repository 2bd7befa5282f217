#pragma once

#include <QLineEdit>
#include <cstdint>

#include "platform/Geometry.h"
#include "ui/InputLimits.h"

// A one-line field that checks the operator's typing against its limits and
// empties itself when a text breaks one; what the operator is then told is
// the subclass's. Text set from code is not checked and tells nobody; a null
// text keeps the text shown. No placeholder is shown.
class LimitedLineEdit : public QLineEdit {
  Q_OBJECT
 public:
  explicit LimitedLineEdit(const platform::Rect& frame);

  void SetupLengthLimit(int32_t min, int32_t max);
  void setText(const QString& text);
  QString getText() const { return QLineEdit::text(); }
  QString text() const { return getText(); }
  void setHoldText(const QString&) {}
  int32_t tag() const;
  void setTag(int32_t tag);
  const InputLimits& limits() const { return m_limits; }
  // The rounded bezel of the skinned fields.
  void setRoundedBezel();

 protected:
  // Left by the operator, the field shows its text from the start again; when
  // its window loses the keyboard (to an alert) it keeps its place.
  void focusOutEvent(QFocusEvent* event) override;
  // The check of the text now being typed.
  void textDidChange(const QString& typed);
  virtual void limitBroken(const InputLimits::Verdict& verdict) = 0;

  InputLimits m_limits;
};
