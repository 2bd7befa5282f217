#pragma once

#include <QString>

// The live page's alerts: the localised text of a key with the button "OK".
class LiveAlerts {
 public:
  static void Show(const char* key);
};
