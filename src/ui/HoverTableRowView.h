#pragma once

#include <QRectF>
#include <QWidget>

#include "platform/Geometry.h"

class QPainter;

// One row of the skinned lists: the list background, a grey separator line
// along its bottom that fades in from the left and out to the right, and,
// while selected, the selection colour inset by 5.5 points. It knows whether
// the pointer is over it; hovering changes no colour.
class HoverTableRowView : public QWidget {
  Q_OBJECT
 public:
  explicit HoverTableRowView(const platform::Rect& frame = {});

  bool mouseInside() const { return m_mouseInside; }
  void setMouseInside(bool inside);
  bool isSelected() const { return m_selected; }
  void setSelected(bool selected);
  // No highlight style: the selection is not drawn.
  void setHighlightNone(bool none);
  // Live resize: a row that is neither selected nor hovered repaints only its line.
  void setInLiveResize(bool live) { m_liveResize = live; }

  // In row coordinates counted downwards, as the painter uses them.
  QRectF separatorRect() const { return separatorRectFor(QRectF(rect())); }
  QRectF selectionRect() const { return selectionRectFor(QRectF(rect())); }

  void drawBackgroundInRect(QPainter& painter, const QRectF& rect) const;
  void drawSeparatorInRect(QPainter& painter, const QRectF& rect) const;
  void drawSelectionInRect(QPainter& painter, const QRectF& rect) const;

  // The same drawing for a row rectangle of an item view that paints its
  // rows itself (a tree's row painting).
  static QRectF separatorRectFor(const QRectF& row);
  static QRectF selectionRectFor(const QRectF& row);
  static void drawRow(QPainter& painter, const QRectF& row, bool selected, bool highlightNone = false);
  static void drawSeparator(QPainter& painter, const QRectF& row);
  // Selected rows keep their contents' normal colours.
  static constexpr bool interiorBackgroundIsLight() { return true; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  bool m_mouseInside = false;
  bool m_selected = false;
  bool m_highlightNone = false;
  bool m_liveResize = false;
};
