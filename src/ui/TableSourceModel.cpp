/*
 * Answers a view's queries for a one-column list straight from the source, caching nothing;
 * reload() resets the model so that attached views ask again.
 */
#include "ui/TableSourceModel.h"

#include <algorithm>

TableSourceModel::TableSourceModel(const TableDataSource* source, QObject* parent)
    : QAbstractTableModel(parent), m_source(source) {}

void TableSourceModel::reload() {
  beginResetModel();
  endResetModel();
}

int TableSourceModel::rowCount(const QModelIndex& parent) const {
  if (parent.isValid() || !m_source) return 0;
  return std::max(0, m_source->numberOfRowsInTableView());
}

int TableSourceModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 1; }

QVariant TableSourceModel::data(const QModelIndex& index, int role) const {
  // The row is checked against the source's current count, so an index from before the list shrank
  // gives an empty value.
  if (!m_source || !index.isValid() || index.row() >= rowCount()) return {};
  if (role == Qt::DisplayRole) return m_source->objectValueForRow(index.row());
  if (role == Qt::ToolTipRole) {
    const QString tip = m_source->toolTipForRow(index.row());
    if (!tip.isEmpty()) return tip;
  }
  return {};
}
