#pragma once

#include <QString>

#include <functional>

class QWidget;

// For the headless start-up checks only: saves a picture of the window under
// a plain file name ending in ".png" (no folder part) in the working folder
// once it has shown for a moment and ready() says what it waits for is on
// screen (or after kLongestWaitMilliseconds), and quits the application
// (exit code 0 when the picture was written).
class ScreenshotHook {
 public:
  static constexpr int kDelayMilliseconds = 1500;
  static constexpr int kLongestWaitMilliseconds = 30000;
  // True when a screenshot was scheduled; false for a name not acceptable.
  static bool arm(QWidget* window, const QString& name, std::function<bool()> ready = {});
  // The file name as given, or empty when it is not acceptable.
  static QString acceptedName(const QString& value);
};
