#pragma once

#include <cstdint>

#include "platform/Geometry.h"
#include "ui/LimitedLineEdit.h"

// The limit field: digits, hexadecimal letters, UTF-8 byte length and a
// numeric range. A broken limit empties the field and opens one alert that
// names it; while an alert of the field is open the next failure only
// re-arms the alert.
class BaseNSLimitText : public LimitedLineEdit {
  Q_OBJECT
 public:
  explicit BaseNSLimitText(const platform::Rect& frame = {});

  void SetupNumberLimit();
  void SetupNumberRangeLimit(int32_t min, int32_t max);
  void SetupCharacterLimit();

  int8_t m_bAlertClose = 1;

 protected:
  void limitBroken(const InputLimits::Verdict& verdict) override;
};
