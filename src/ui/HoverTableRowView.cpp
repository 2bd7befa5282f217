/*
 * Paints one list row and keeps the flags that decide its look. The static functions hold the
 * geometry and the drawing order, so paintEvent and a view that paints its rows itself give the
 * same picture, while the setters here store a flag and ask for a repaint. A row is built from
 * back to front: opaque steps first, the separator last.
 */
#include "ui/HoverTableRowView.h"

#include <QLinearGradient>
#include <QPainter>
#include <QResizeEvent>

#include "platform/Colors.h"
#include "platform/ViewFrame.h"
#include "ui/NewTableView.h"

namespace {

constexpr double kSelectionInset = 5.5;

// One gradient for every row: grey fading in from the left and out to the right.
const QGradientStops& separatorStops() {
  static const QGradientStops stops = [] {
    // The clear ends are the same grey with alpha 0, so the fade changes opacity and not hue.
    const QColor grey = platform::Colors::rgb(0.8, 0.8, 0.8);
    QColor clear = grey;
    clear.setAlphaF(0);
    return QGradientStops{{0.0, clear}, {0.35, grey}, {0.65, grey}, {1.0, clear}};
  }();
  return stops;
}

}  // namespace

HoverTableRowView::HoverTableRowView(const platform::Rect& frame) {
  platform::ViewFrame::setFrame(this, frame);
  setAttribute(Qt::WA_Hover);
}

void HoverTableRowView::setMouseInside(bool inside) {
  if (inside == m_mouseInside) return;
  m_mouseInside = inside;
  update();
}

void HoverTableRowView::setSelected(bool selected) {
  m_selected = selected;
  update();
}

void HoverTableRowView::setHighlightNone(bool none) {
  m_highlightNone = none;
  update();
}

// The last unit of the row's height: a row at y 40 that is 20 high has its line from 59 to 60.
QRectF HoverTableRowView::separatorRectFor(const QRectF& row) {
  return QRectF(row.x(), row.y() + row.height() - 1, row.width(), 1);
}

// Takes the inset off all four sides: a 200 by 40 row gives a 189 by 29 selection.
QRectF HoverTableRowView::selectionRectFor(const QRectF& row) {
  return row.adjusted(kSelectionInset, kSelectionInset, -kSelectionInset, -kSelectionInset);
}

void HoverTableRowView::drawSeparator(QPainter& painter, const QRectF& row) {
  const QRectF line = separatorRectFor(row);
  QLinearGradient gradient(line.left(), 0, line.right(), 0);
  gradient.setStops(separatorStops());
  painter.fillRect(line, gradient);
}

void HoverTableRowView::drawRow(QPainter& painter, const QRectF& row, bool selected, bool highlightNone) {
  painter.fillRect(row, NewTableView::listBackground());
  if (selected && !highlightNone) painter.fillRect(selectionRectFor(row), NewTableView::selectionColor());
  drawSeparator(painter, row);
}

// Fills just the part of the area that lies within the row; the separator and selection variants
// ignore their area and draw whole.
void HoverTableRowView::drawBackgroundInRect(QPainter& painter, const QRectF& area) const {
  painter.fillRect(area.intersected(QRectF(rect())), NewTableView::listBackground());
}

void HoverTableRowView::drawSeparatorInRect(QPainter& painter, const QRectF&) const {
  drawSeparator(painter, QRectF(rect()));
}

void HoverTableRowView::drawSelectionInRect(QPainter& painter, const QRectF&) const {
  if (!m_highlightNone) painter.fillRect(selectionRect(), NewTableView::selectionColor());
}

void HoverTableRowView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawRow(painter, QRectF(rect()), m_selected, m_highlightNone);
}

void HoverTableRowView::enterEvent(QEnterEvent*) { setMouseInside(true); }

void HoverTableRowView::leaveEvent(QEvent*) { setMouseInside(false); }

void HoverTableRowView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (!m_liveResize) return;
  // The selection's size follows the row's, so a selected row needs a full repaint. The aligned
  // rectangle rounds outwards and so covers the whole line.
  if (m_selected || m_mouseInside) update();
  else update(separatorRect().toAlignedRect());
}
