#pragma once

#include <QString>

class QWidget;

// For the headless start-up checks only: saves a picture of the window under
// a plain file name ending in ".png" (no folder part) in the working folder
// shortly after it shows, and quits the application (exit code 0 when the
// picture was written).
class ScreenshotHook {
 public:
  static constexpr int kDelayMilliseconds = 1500;
  // True when a screenshot was scheduled; false for a name not acceptable.
  static bool arm(QWidget* window, const QString& name);
  // The file name as given, or empty when it is not acceptable.
  static QString acceptedName(const QString& value);
};
