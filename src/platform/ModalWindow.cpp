#include "platform/ModalWindow.h"

#include <QCloseEvent>

#include "platform/Screen.h"
#include "platform/ViewFrame.h"

namespace platform {

ModalWindow::ModalWindow(QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setWindowModality(Qt::ApplicationModal);
}

void ModalWindow::setScreenFrame(const Rect& frame) {
  const QRect geometry = ViewFrame::toQt(frame, Screen::size().height());
  setFixedSize(geometry.size());
  move(geometry.topLeft());
}

void ModalWindow::centreOnScreen() {
  const QSize screen = Screen::size();
  move((screen.width() - width()) / 2, (screen.height() - height()) / 2);
}

void ModalWindow::open() {
  show();
  raise();
  activateWindow();
}

void ModalWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

}  // namespace platform
