#include "platform/Popover.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>

namespace platform {

Popover::Popover(QWidget* parentPopover)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), m_parentPopover(qobject_cast<Popover*>(parentPopover)) {}

Popover::~Popover() {
  if (m_filtering) qApp->removeEventFilter(this);
  detachContent();
}

void Popover::setContentView(QWidget* content) {
  if (m_content == content) return;
  detachContent();
  m_content = content;
  if (!content) return;
  content->setParent(this);
  content->move(0, 0);
  content->show();
  resize(content->size());
}

void Popover::detachContent() {
  if (m_content && m_content->parentWidget() == this) {
    m_content->hide();
    m_content->setParent(nullptr);
  }
}

QPoint Popover::placement(const QRect& anchor, const QSize& size, const QRect& area) {
  int x = anchor.left() + (anchor.width() - size.width()) / 2;
  if (area.isEmpty()) return {x, anchor.top() - size.height()};
  x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - size.width()));
  int y = anchor.top() - size.height();
  if (y < area.top()) y = anchor.bottom() + 1;
  // Room neither above nor below: as much of it as the area holds.
  y = std::clamp(y, area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
  return {x, y};
}

QPoint Popover::listPlacement(const QRect& anchor, const QSize& size, const QRect& area) {
  int x = anchor.left();
  int y = anchor.bottom() + 1;
  if (area.isEmpty()) return {x, y};
  x = std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - size.width()));
  const int roomBelow = area.bottom() - anchor.bottom();
  const int roomAbove = anchor.top() - area.top();
  if (roomBelow < size.height() && (roomAbove >= size.height() || roomAbove > roomBelow))
    y = anchor.top() - size.height();
  y = std::clamp(y, area.top(), std::max(area.top(), area.bottom() + 1 - size.height()));
  return {x, y};
}

QRect Popover::areaFor(QWidget* anchor) {
  if (!anchor) return {};
  QRect area;
  if (QScreen* s = anchor->screen()) area = s->availableGeometry();
  // A panel opened from another panel may reach over it; any other stays
  // inside the window it was opened from.
  QWidget* window = anchor->window();
  if (window && !qobject_cast<Popover*>(window)) {
    const QRect inside = window->geometry();
    area = area.isEmpty() ? inside : area.intersected(inside);
  }
  return area;
}

void Popover::showRelativeTo(QWidget* anchor, const QRect& anchorRect) { showAt(anchor, anchorRect, placement); }

void Popover::showUnder(QWidget* anchor, const QRect& anchorRect) { showAt(anchor, anchorRect, listPlacement); }

void Popover::showAt(QWidget* anchor, const QRect& anchorRect,
                     QPoint (*place)(const QRect& anchorGlobal, const QSize& size, const QRect& area)) {
  if (m_content) resize(m_content->size());
  QRect global(anchorRect);
  if (anchor) global.moveTopLeft(anchor->mapToGlobal(anchorRect.topLeft()));
  m_anchorWindow = anchor ? anchor->window() : nullptr;
  // The panel belongs to the window it is opened from, so a window manager
  // keeps it above that window; else the window, given the keyboard again
  // after an alert, would be raised over the panel and hide it.
  if (m_anchorWindow && m_anchorWindow != this && parentWidget() != m_anchorWindow)
    setParent(m_anchorWindow, windowFlags());
  move(place(global, size(), areaFor(anchor)));
  if (!m_filtering) {
    qApp->installEventFilter(this);
    m_filtering = true;
  }
  show();
  raise();
}

void Popover::closePopover() {
  if (m_filtering) {
    qApp->removeEventFilter(this);
    m_filtering = false;
  }
  const bool wasShown = isVisible();
  QWidget* active = QApplication::activeWindow();
  const bool hadKeyboard = active && isInsideOrChild(active);
  hide();
  // The keyboard goes back to where the operator was, not to nowhere.
  if (hadKeyboard && m_anchorWindow && m_anchorWindow->isVisible()) m_anchorWindow->activateWindow();
  if (wasShown && m_closed) {
    auto closed = m_closed;
    closed();
  }
}

bool Popover::isInsideOrChild(QWidget* widget) const {
  QWidget* window = widget ? widget->window() : nullptr;
  for (auto* p = qobject_cast<Popover*>(window); p; p = p->m_parentPopover) {
    if (p == this) return true;
  }
  return false;
}

bool Popover::pressedOutside(QWidget* widget) const {
  if (isInsideOrChild(widget)) return false;
  QWidget* window = widget->window();
  return !window || window->windowModality() != Qt::ApplicationModal;
}

bool Popover::eventFilter(QObject* watched, QEvent* event) {
  if (!watched->isWidgetType() || !isVisible()) return false;
  if (event->type() == QEvent::MouseButtonPress) {
    // The press goes on to what it was aimed at.
    if (pressedOutside(static_cast<QWidget*>(watched))) closePopover();
    return false;
  }
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    // An alert keeps its own Escape.
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && !isInsideOrChild(modal)) return false;
    closePopover();
    return true;
  }
  return false;
}

}  // namespace platform
