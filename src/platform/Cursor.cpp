/*
 * Keeps at most one entry of its own on Qt's application-wide stack of override cursors.
 */
#include "platform/Cursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace platform {

namespace {
Qt::CursorShape qtShape(Cursor::Shape shape) {
  switch (shape) {
    case Cursor::Shape::OpenHand: return Qt::OpenHandCursor;
    case Cursor::Shape::ClosedHand: return Qt::ClosedHandCursor;
    case Cursor::Shape::PointingHand: return Qt::PointingHandCursor;
    case Cursor::Shape::Arrow: break;
  }
  return Qt::ArrowCursor;
}
}  // namespace

void Cursor::set(Shape shape) {
  // Override cursors stack up, so the arrow pops until none is left, entries pushed by other code
  // included; one pop could uncover an older shape.
  if (shape == Shape::Arrow) {
    while (QGuiApplication::overrideCursor()) QGuiApplication::restoreOverrideCursor();
    return;
  }
  // Replacing the top entry keeps repeated sets from growing the stack.
  if (QGuiApplication::overrideCursor()) QGuiApplication::changeOverrideCursor(QCursor(qtShape(shape)));
  else QGuiApplication::setOverrideCursor(QCursor(qtShape(shape)));
}

}  // namespace platform
