#pragma once

#include <QTableView>

#include "platform/Geometry.h"

// The skinned table: the warm brown list background and a light grey
// selection, the first row drawn selected when none is. Rows are as high as
// the owner sets; selecting from code (selectRowSilently) tells nobody.
class NewTableView : public QTableView {
  Q_OBJECT
 public:
  explicit NewTableView(const platform::Rect& frame = {});

  void setRowHeight(int height);
  int rowHeight() const { return m_rowHeight; }
  // Selects row alone (none for a row outside the rows) without notifying.
  void selectRowSilently(int row);
  int selectedRow() const;
  // The row drawn with the selection colour: the selected one, else the first.
  int drawnSelectedRow() const;
  // Height of all rows with their spacing: the table's natural height.
  int contentHeight() const;

  static QColor listBackground();
  static QColor selectionColor();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int m_rowHeight = 30;
};
