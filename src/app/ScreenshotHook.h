#pragma once

#include <QString>

class QWidget;

// For the headless start-up check only: when CMS_SCREENSHOT holds a plain
// file name ending in ".png" (no folder part), the client saves a picture of
// its window under that name in the working folder shortly after it shows,
// and quits. Anything else in the variable is ignored.
class ScreenshotHook {
 public:
  static constexpr int kDelayMilliseconds = 1500;
  // True when a screenshot was scheduled.
  static bool arm(QWidget* window);
  // The file name the variable asks for, or empty when it is not acceptable.
  static QString acceptedName(const QString& value);
};
