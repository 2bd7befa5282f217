#pragma once

#include "platform/Geometry.h"
#include "ui/LimitedLineEdit.h"

// A masked field with the byte-length limit. Every failure empties it and
// opens an alert. Its text is never logged.
class BaseNSPasswordEdit : public LimitedLineEdit {
  Q_OBJECT
 public:
  explicit BaseNSPasswordEdit(const platform::Rect& frame = {});

 protected:
  void limitBroken(const InputLimits::Verdict& verdict) override;
};
