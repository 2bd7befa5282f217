/*
 * Shows a list of recordings owned by the page through a small table model that keeps only a
 * pointer to it. Nothing watches the list, so its owner calls reloadData after changing rows,
 * updateCells after changing values, and detach before the list goes. Selection changes reach the
 * handler unless m_silent is set, which the table's own resets and clearing do.
 */
#include "playback/PlaybackResultTable.h"

#include <QHeaderView>
#include <QItemSelectionModel>

#include "platform/ViewFrame.h"

using playback::RECFileItem;
using playback::ResultCellText;

class PlaybackResultTable::Model : public QAbstractTableModel {
 public:
  Model(Table table, const QList<RECFileItem>* list, int columns, QObject* parent)
      : QAbstractTableModel(parent), m_table(table), m_list(list), m_columns(columns) {}

  int rowCount(const QModelIndex& parent = {}) const override {
    return parent.isValid() || !m_list ? 0 : static_cast<int>(m_list->size());
  }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : m_columns; }
  QVariant data(const QModelIndex& index, int role) const override {
    // A row beyond the list gives an empty value, which covers a list that shrank before the
    // reload.
    if (!m_list || index.row() < 0 || index.row() >= m_list->size()) return {};
    if (role == Qt::TextAlignmentRole) return int(Qt::AlignCenter);
    if (role != Qt::DisplayRole) return {};
    // Columns count from 0 and field names from 1: column 0 asks for "field1".
    return ResultCellText::Cell(m_table, QStringLiteral("field%1").arg(index.column() + 1), m_list->at(index.row()));
  }
  // The list has already changed by now; the empty reset makes the view read its size and texts
  // again and drops the selection.
  void reload() {
    beginResetModel();
    endResetModel();
  }
  // Valid only while the row count is unchanged since the last reset. An empty table has no cell
  // range to report.
  void update() {
    if (rowCount() > 0) emit dataChanged(index(0, 0), index(rowCount() - 1, m_columns - 1));
  }
  void detach() {
    // The pointer is cleared inside the reset, so the view next counts 0 rows.
    beginResetModel();
    m_list = nullptr;
    endResetModel();
  }

 private:
  Table m_table;
  const QList<RECFileItem>* m_list;
  int m_columns;
};

PlaybackResultTable::PlaybackResultTable(const platform::Rect& frame, Table table, const QList<RECFileItem>* list,
                                         const QList<float>& columnWidths)
    : m_model(new Model(table, list, static_cast<int>(columnWidths.size()), this)) {
  platform::ViewFrame::setFrame(this, frame);
  setModel(m_model);
  horizontalHeader()->hide();
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 16);
  for (int c = 0; c < columnWidths.size(); ++c) setColumnWidth(c, static_cast<int>(columnWidths[c]));
  horizontalHeader()->setStretchLastSection(true);
  setShowGrid(true);
  setGridStyle(Qt::SolidLine);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setFocusPolicy(Qt::NoFocus);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  QPalette p = palette();
  p.setColor(QPalette::Base, Qt::white);
  p.setColor(QPalette::Text, Qt::black);
  p.setColor(QPalette::Highlight, Qt::transparent);  // cells are drawn unselected
  p.setColor(QPalette::HighlightedText, Qt::black);
  setPalette(p);
  // Connected after setModel, which gives the view a new selection model.
  connect(selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
    if (m_silent) return;
    const int row = selectedRow();
    if (row >= 0 && m_onSelect) m_onSelect(row);
  });
}

void PlaybackResultTable::reloadData() {
  ++m_reloads;
  m_silent = true;
  m_model->reload();
  m_silent = false;
}

void PlaybackResultTable::updateCells() { m_model->update(); }

void PlaybackResultTable::detach() {
  m_silent = true;
  m_model->detach();
  m_silent = false;
}

int PlaybackResultTable::selectedRow() const {
  const QModelIndexList rows = selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

void PlaybackResultTable::clearSelectionSilently() {
  // clearSelection leaves the current cell in place, so that is cleared as well, under the same
  // flag.
  m_silent = true;
  clearSelection();
  selectionModel()->clearCurrentIndex();
  m_silent = false;
}

QString PlaybackResultTable::cellText(int row, int column) const {
  return m_model->data(m_model->index(row, column), Qt::DisplayRole).toString();
}
