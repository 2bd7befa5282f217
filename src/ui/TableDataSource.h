#pragma once

#include <QString>

// What a skinned table asks its owner: the number of rows, the text of a
// row and, if it has one, the row's tool tip.
class TableDataSource {
 public:
  virtual ~TableDataSource() = default;
  virtual int numberOfRowsInTableView() const = 0;
  virtual QString objectValueForRow(int row) const = 0;
  virtual QString toolTipForRow(int) const { return QString(); }
};
