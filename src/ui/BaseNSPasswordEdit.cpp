/*
 * Masks what is typed and opens an alert for each broken limit, without holding back repeats.
 */
#include "ui/BaseNSPasswordEdit.h"

#include "ui/GlobalFunctions.h"

BaseNSPasswordEdit::BaseNSPasswordEdit(const platform::Rect& frame) : LimitedLineEdit(frame) {
  setEchoMode(QLineEdit::Password);
}

void BaseNSPasswordEdit::limitBroken(const InputLimits::Verdict& verdict) {
  GlobalFunctions::ShowMessageAlert(InputLimits::alertText(verdict));
}
