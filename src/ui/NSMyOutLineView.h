#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <optional>

#include "platform/Geometry.h"
#include "ui/NSColorView.h"
#include "ui/OUTLINE_VIEW_PROTOCOL.h"
#include "ui/OutLineViewItem.h"

// A two-level list: groups and, under each group the operator expanded, its
// children, stacked from the top, one row view from the delegate per row.
// A click on a group expands or collapses it and selects it; a click on a
// child reports a selection change; press, move and release of a drag are
// reported in window points. The second press of a double click is no new
// click: its release changes nothing (a drag from it is still a drag).
// Expansion follows a group by its title, so it survives groups before it
// going away. So does the selection: a rebuild keeps the row the operator
// chose selected where it now stands, and selects nothing once that row is
// gone (never the row that took its place). Main thread only: a query made while the list rebuilds answers
// -1 or nothing and logs.
class NSMyOutLineView : public NSColorView {
  Q_OBJECT
 public:
  explicit NSMyOutLineView(const platform::Rect& frame);
  ~NSMyOutLineView() override;

  OUTLINE_VIEW_PROTOCOL* delegate() const { return m_delegate; }
  void setDelegate(OUTLINE_VIEW_PROTOCOL* delegate) { m_delegate = delegate; }
  void setRowHeight(float height) { m_rowHeight = height; }
  float rowHeight() const { return m_rowHeight; }
  void setBackgroundColor(const QColor& color) { m_pBackGroudColor = color; }
  using BaseView_UI::setBackgroundColor;

  void reloadData();
  // Nothing is selected until the next press, click or row query.
  void deselectAll();
  int32_t selectedRow();
  // The row's item (and the row becomes the selected one); null outside the rows.
  QString itemAtRow(int32_t row);
  QString parentForItem(const QString& item);
  int32_t rowAtPoint(const platform::Point& windowPoint);
  bool isExtended(const QString& item) const;

  const QList<OutLineViewItem>& rows() const { return m_pItemArray; }
  int32_t selectedViewID() const { return m_SelectedViewID; }
  // The first child id: 100, or above the group count when there are more groups.
  int32_t childBase() const { return m_childBase; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  // A row's tool tip is the one its row view gives.
  bool event(QEvent* event) override;

 private:
  bool queryAllowed(const char* what) const;
  QString toolTipAt(const QPoint& pos) const;
  const OutLineViewItem* expansionOf(const QString& title) const;
  int32_t rowCount(int32_t groups);
  NSColorView* addRowView(QWidget* content, double y, double width);
  void colourRows();
  void clickAt(const platform::Point& windowPoint);
  void recordExpansion(const OutLineViewItem& row);
  void choose(const OutLineViewItem& row);
  void findChosenRow();
  void scrollAfterClick(double clickY);
  bool isGroupId(int32_t id) const { return id >= 1 && id < m_childBase; }

  OUTLINE_VIEW_PROTOCOL* m_delegate = nullptr;
  QList<OutLineViewItem> m_pItemArray;
  int32_t m_SelectedRow = -1;
  bool m_bMouseDragged = false;
  QList<OutLineViewItem> m_pExpandItemArray;
  QColor m_pBackGroudColor;
  float m_rowHeight = 0;
  int32_t m_SelectedViewID = 0;
  // The selected row by its title, group and parent, without its view.
  std::optional<OutLineViewItem> m_chosen;
  bool m_bRebuilding = false;
  float m_InitHeight = 0;
  bool m_bMouseOptioning = false;
  // The press under way is the second of a double click.
  bool m_bSecondPress = false;
  int32_t m_childBase = 100;
};
