#pragma once

#include <QString>

#include <cstdint>

#include "playback/records/RECFileItem.h"

namespace playback {

// The texts of the result tables' cells. Columns are named "field1".."field4".
class ResultCellText {
 public:
  enum class Table { LocalFile, Event, RemoteFile };

  // The localisation key of the first event bit set (manual, schedule,
  // motion, sensor); empty when none is.
  static QString EventTypeKey(uint32_t bits);
  // The key of the first state bit set (locked, read, writing, reading,
  // unofficial); empty when none is.
  static QString FileStateKey(uint32_t bits);
  // The localised text of a cell; empty for a column the table lacks. A
  // local recording whose state says it is being written shows so beside
  // its start.
  static QString Cell(Table table, const QString& column, const RECFileItem& item);
};

}  // namespace playback
