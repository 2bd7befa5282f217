/*
 * Turns a Latin-1 key into local text and shows it.
 */
#include "live/LiveAlerts.h"

#include "ui/GlobalFunctions.h"

void LiveAlerts::Show(const char* key) {
  GlobalFunctions::ShowMessageAlert(GlobalFunctions::GetLocalString(QString::fromLatin1(key)));
}
