#pragma once

#include <QWidget>

#include "platform/Geometry.h"

namespace platform {

// A top-level window that is application-modal while it is open, yet opened
// with show(): the normal event loop goes on, no loop of its own runs. It has
// a title bar without close, minimise or resize buttons, and it refuses the
// window manager's close request; its owner hides it.
class ModalWindow : public QWidget {
  Q_OBJECT
 public:
  explicit ModalWindow(QWidget* parent = nullptr);
  // Places the window by an unflipped screen rectangle (origin bottom left)
  // and fixes its size.
  void setScreenFrame(const Rect& frame);
  // Centres the window on the screen at its current size.
  void centreOnScreen();
  // Shows it in front as the active window.
  void open();

 protected:
  void closeEvent(QCloseEvent* event) override;
};

}  // namespace platform
