#pragma once

#include <QTest>
#include <QWidget>
#include <memory>

#include "ProcessStateGuard.h"
#include "platform/ManualScheduler.h"
#include "platform/RecordingAlertPresenter.h"
#include "platform/Screen.h"
#include "platform/ViewFrame.h"
#include "platform/ViewPoint.h"

// A shown top-level window to build controls into, a hand-driven clock for
// delayed calls, recorded alerts and a screen of a chosen width; the state
// guard's options (a folder of the test's own, say) are the caller's.
class ControlsWindow {
 public:
  explicit ControlsWindow(int width = 800, int height = 600, const ProcessStateGuard::Options& options = {})
      : state(options) {
    window.resize(width, height);
    window.show();
  }
  ~ControlsWindow() { platform::Screen::setSizeForTests(std::nullopt); }

  template <typename T>
  T* add(T* control) {
    platform::ViewFrame::addSubview(&window, control);
    return control;
  }

  ProcessStateGuard state;
  platform::ManualScheduler& clock = state.clock();
  platform::RecordingAlertPresenter* alerts = state.alerts();
  QWidget window;
};

// A Qt position inside view for an unflipped point of view.
inline QPoint at(const QWidget* view, double x, double y) {
  return platform::ViewPoint::toQt(view, {x, y}).toPoint();
}
