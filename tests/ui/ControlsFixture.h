#pragma once

#include <QTest>
#include <QWidget>
#include <memory>

#include "platform/AlertService.h"
#include "platform/ManualScheduler.h"
#include "platform/RecordingAlertPresenter.h"
#include "platform/Scheduler.h"
#include "platform/Screen.h"
#include "platform/ViewFrame.h"
#include "platform/ViewPoint.h"

// A shown top-level window to build controls into, a hand-driven clock for
// delayed calls, recorded alerts and a screen of a chosen width.
class ControlsWindow {
 public:
  explicit ControlsWindow(int width = 800, int height = 600) {
    platform::Scheduler::setCurrent(&clock);
    auto presenter = std::make_unique<platform::RecordingAlertPresenter>();
    alerts = presenter.get();
    platform::AlertService::setPresenter(std::move(presenter));
    window.resize(width, height);
    window.show();
  }
  ~ControlsWindow() {
    platform::AlertService::setPresenter(nullptr);
    platform::Screen::setSizeForTests(std::nullopt);
    platform::Scheduler::setCurrent(nullptr);
  }

  template <typename T>
  T* add(T* control) {
    platform::ViewFrame::addSubview(&window, control);
    return control;
  }

  platform::ManualScheduler clock;
  platform::RecordingAlertPresenter* alerts = nullptr;
  QWidget window;
};

// A Qt position inside view for an unflipped point of view.
inline QPoint at(const QWidget* view, double x, double y) {
  return platform::ViewPoint::toQt(view, {x, y}).toPoint();
}
