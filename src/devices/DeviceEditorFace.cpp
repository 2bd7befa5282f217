/*
 * Moves focus and presses the default key for the editor from the keyboard. setKeyboard fills the
 * list and the key that both handlers read, so before it runs both hand their events to the base
 * view.
 */
#include "devices/DeviceEditorFace.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>

DeviceEditorFace::DeviceEditorFace(const platform::Rect& frame) : NSColorView(frame) {}

void DeviceEditorFace::setKeyboard(const QList<QWidget*>& tabOrder, QAbstractButton* defaultKey) {
  m_order.clear();
  for (QWidget* w : tabOrder)
    if (w) m_order.append(w);
  m_default = defaultKey;
}

void DeviceEditorFace::keyPressEvent(QKeyEvent* event) {
  const bool returnKey = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  if (!returnKey || event->isAutoRepeat() || !m_default || !m_default->isEnabled()) {
    NSColorView::keyPressEvent(event);
    return;
  }
  event->accept();
  m_default->click();
}

bool DeviceEditorFace::focusNextPrevChild(bool next) {
  QList<QWidget*> order;
  for (const QPointer<QWidget>& w : m_order)
    if (w && w->isEnabled() && w->isVisible()) order.append(w);
  if (order.isEmpty()) return NSColorView::focusNextPrevChild(next);
  const qsizetype count = order.size();
  const qsizetype at = order.indexOf(QApplication::focusWidget());
  // Adding count - 1 steps back without going negative: with six controls, Backtab at 0 gives (0 +
  // 5) % 6 = 5.
  const qsizetype to = at < 0 ? (next ? 0 : count - 1) : (at + (next ? 1 : count - 1)) % count;
  order[to]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}
