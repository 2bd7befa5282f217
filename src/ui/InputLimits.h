#pragma once

#include <QString>
#include <cstdint>

// The limits a text field checks while the operator types, and the verdict
// on one text: which limit it broke (its alert key and bounds), if any.
// Lengths are UTF-8 bytes, since the device records hold byte strings.
class InputLimits {
 public:
  bool m_bNumberLimit = false;
  bool m_bNumberRangeLimit = false;
  bool m_bCharacterLimit = false;
  bool m_bLengthLimit = false;
  int32_t m_NumberMinValue = 0, m_NumberMaxValue = 0;
  int32_t m_iMinLength = 0, m_iMaxLength = 0;

  struct Verdict {
    bool ok = true;
    QString key;        // the alert text key, empty when ok
    bool withBounds = false;
    int32_t low = 0, high = 0;
  };
  // A null text is checked as the empty text: the field always has one.
  Verdict check(const QString& text) const;
  // The localised alert text of a failed verdict.
  static QString alertText(const Verdict& verdict);
};
