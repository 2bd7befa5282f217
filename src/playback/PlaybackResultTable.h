#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QTableView>

#include <functional>

#include "platform/Geometry.h"
#include "playback/records/RECFileItem.h"
#include "playback/records/ResultCellText.h"

// One result table of the playback page over a list the page owns: columns
// "field1".. in order, centred texts, white cells in solid grid lines. A
// selection made by the operator is reported; clearing it is silent. Once
// detached (the list's owner is going) it shows no rows.
class PlaybackResultTable : public QTableView {
  Q_OBJECT
 public:
  using Table = playback::ResultCellText::Table;

  PlaybackResultTable(const platform::Rect& frame, Table table, const QList<playback::RECFileItem>* list,
                      const QList<float>& columnWidths);

  void reloadData();
  // The cells' texts anew, the rows and the selection kept.
  void updateCells();
  void detach();
  int reloadCount() const { return m_reloads; }
  int selectedRow() const;
  void clearSelectionSilently();
  // Called with the selected row after the operator selects one.
  void setSelectionHandler(std::function<void(int)> handler) { m_onSelect = std::move(handler); }
  // The texts of one cell as the table shows it.
  QString cellText(int row, int column) const;

 private:
  class Model;
  Model* m_model;
  std::function<void(int)> m_onSelect;
  int m_reloads = 0;
  bool m_silent = false;
};
