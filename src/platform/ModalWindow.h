#pragma once

#include <QPointer>
#include <QWidget>
#include <functional>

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
  // Centres the window at its current size on the main window (without one,
  // on the window that holds fallback), so that the operator sees what the
  // application waits for; on the screen while neither is shown.
  void centreOnMainWindow(const QWidget* fallback = nullptr);
  // The window alerts are centred on: the one that holds inside.
  static void setMainWindow(QWidget* inside);
  static QWidget* mainWindow();
  // Shows it in front as the active window.
  void open();
  // What Return (or Enter) and Escape press while the window has the
  // keyboard and the control with the focus does not take the key itself.
  void setKeyAnswers(std::function<void()> onReturn, std::function<void()> onEscape);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  // Gives the keyboard back to the window that had it when this one opened
  // (a panel over the main window), or else to the main window when nothing
  // has it (there may be no window manager to do so), unless another modal
  // window has opened meanwhile.
  void hideEvent(QHideEvent* event) override;

 private:
  QPointer<QWidget> m_returnTo;
  std::function<void()> m_onReturn;
  std::function<void()> m_onEscape;
};

}  // namespace platform
