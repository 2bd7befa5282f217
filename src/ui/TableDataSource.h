#pragma once

#include <QString>

// What a skinned table asks its owner: the number of rows and the text of a row.
class TableDataSource {
 public:
  virtual ~TableDataSource() = default;
  virtual int numberOfRowsInTableView() const = 0;
  virtual QString objectValueForRow(int row) const = 0;
};
