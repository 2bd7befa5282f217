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

namespace {
QPointer<QWidget>& mainWindowHolder() {
  static QPointer<QWidget> held;
  return held;
}
}  // namespace

void ModalWindow::setMainWindow(QWidget* inside) { mainWindowHolder() = inside; }

QWidget* ModalWindow::mainWindow() {
  QWidget* inside = mainWindowHolder();
  return inside ? inside->window() : nullptr;
}

void ModalWindow::centreOnMainWindow(const QWidget* fallback) {
  const QWidget* main = mainWindow();
  if (!main && fallback) main = fallback->window();
  if (!main || main == this || !main->isVisible()) {
    centreOnScreen();
    return;
  }
  const QPoint centre = main->frameGeometry().center();
  move(centre.x() - width() / 2, centre.y() - height() / 2);
}

void ModalWindow::open() {
  show();
  raise();
  activateWindow();
}

void ModalWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

}  // namespace platform
