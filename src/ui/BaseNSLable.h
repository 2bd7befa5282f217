#pragma once

#include <QLabel>
#include <cstdint>

#include "platform/Geometry.h"

// A read-only one-line text: white on a clear background, no border. Presses
// pass through to the view beneath.
class BaseNSLable : public QLabel {
  Q_OBJECT
 public:
  explicit BaseNSLable(const platform::Rect& frame = {});

  void setStringValue(const QString& text) { setText(text); }
  QString stringValue() const { return text(); }
  void setTextColor(const QColor& color);
  QColor textColor() const;
  // 0 left, 1 right, 2 centred.
  void setAlignment(int alignment);
  // Labels draw no border; kept for the callers that switch it off.
  void setBordered(bool bordered) { m_bordered = bordered; }
  bool isBordered() const { return m_bordered; }

  int32_t tag() const;
  void setTag(int32_t tag);

 private:
  bool m_bordered = false;
};
