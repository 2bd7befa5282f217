#pragma once

#include <QLineEdit>
#include <cstdint>

#include "platform/Geometry.h"

// A plain one-line text field: black text in a rounded bezel, the system font
// at 1.2 times the standard size. Only the operator's typing reports a change
// (textEdited); setStringValue is silent.
class BaseNSText : public QLineEdit {
  Q_OBJECT
 public:
  explicit BaseNSText(const platform::Rect& frame = {});

  void setStringValue(const QString& text) { setText(text); }
  QString stringValue() const { return text(); }
  // 0 left, 1 right, 2 centred.
  void setAlignment(int alignment);
  // Rounded bezel (true) or a plain square border.
  void setRoundedBezel(bool rounded);

  int32_t tag() const;
  void setTag(int32_t tag);
};
