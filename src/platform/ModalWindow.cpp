/*
 * Provides an application-modal window that ignores close requests, places itself on the screen or
 * over the main window, and gives the keyboard back when it hides. open remembers the window
 * active before it; hideEvent returns to that one, or else to the registered main window, once the
 * hide is over. Return and Escape run the stored answers, which must hide the window themselves if
 * it is to go.
 */
#include "platform/ModalWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QTimer>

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
// Becomes null by itself when the widget is destroyed, so mainWindow then finds none.
QPointer<QWidget>& mainWindowHolder() {
  static QPointer<QWidget> held;
  return held;
}
}  // namespace

void ModalWindow::setMainWindow(QWidget* inside) { mainWindowHolder() = inside; }

QWidget* ModalWindow::mainWindow() {
  QWidget* inside = mainWindowHolder();
  // Looked up at each call, so the answer follows the widget if it moves to another window.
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
  // A main window centred at 800, 500 puts a 400 by 200 dialog at 600, 400.
  move(centre.x() - width() / 2, centre.y() - height() / 2);
}

void ModalWindow::open() {
  QWidget* active = QApplication::activeWindow();
  // Opening it again while it is active keeps the window remembered before.
  if (active != this) m_returnTo = active;
  show();
  raise();
  activateWindow();
}

void ModalWindow::closeEvent(QCloseEvent* event) { event->ignore(); }

void ModalWindow::setKeyAnswers(std::function<void()> onReturn, std::function<void()> onEscape) {
  m_onReturn = std::move(onReturn);
  m_onEscape = std::move(onEscape);
}

void ModalWindow::keyPressEvent(QKeyEvent* event) {
  // Enter on the keypad carries the keypad modifier, which must not count as a held key.
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  const std::function<void()>* press = nullptr;
  if (plain && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) press = &m_onReturn;
  if (plain && event->key() == Qt::Key_Escape) press = &m_onEscape;
  if (!press || !*press) {
    QWidget::keyPressEvent(event);
    return;
  }
  event->accept();
  // The answer may let the window go: call a copy.
  const std::function<void()> call = *press;
  call();
}

void ModalWindow::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  const QPointer<ModalWindow> gone(this);
  const QPointer<QWidget> back = m_returnTo;
  // Cleared so that a later hide without a new open does not go back to an old window.
  m_returnTo = nullptr;
  // Runs after the hide has finished, when this window may already be destroyed; hence the guarded
  // pointers and the application as context.
  QTimer::singleShot(0, QApplication::instance(), [gone, back] {
    // Another modal window is still up and keeps the keyboard.
    if (QApplication::activeModalWidget()) return;
    // A window manager gives the keyboard to a window of its choice, which
    // need not be the one the operator was working in.
    if (back && back != gone && back->isVisible()) {
      if (QApplication::activeWindow() != back) back->activateWindow();
      return;
    }
    QWidget* main = mainWindow();
    QWidget* active = QApplication::activeWindow();
    // The hidden dialog may still be reported as active and counts as none; a visible window
    // already active keeps the keyboard.
    const bool noneActive = !active || active == gone || !active->isVisible();
    if (main && main->isVisible() && noneActive) main->activateWindow();
  });
}

}  // namespace platform
