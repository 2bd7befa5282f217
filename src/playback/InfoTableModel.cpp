/*
 * Serves a table from rows that stay in their owner's vector, read anew at each call. The owner
 * must call reload after changing them and detach before the vector goes.
 */
#include "playback/InfoTableModel.h"

namespace playback {

InfoTableModel::InfoTableModel(const std::vector<InfoItem>* rows, QObject* parent)
    : QAbstractTableModel(parent), m_rows(rows) {}

void InfoTableModel::reload() {
  beginResetModel();
  endResetModel();
}

void InfoTableModel::detach() {
  beginResetModel();
  m_rows = nullptr;
  endResetModel();
}

int InfoTableModel::rowCount(const QModelIndex& parent) const {
  // A valid parent asks for the rows below a cell, and a table has none.
  return parent.isValid() || !m_rows ? 0 : int(m_rows->size());
}

int InfoTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant InfoTableModel::data(const QModelIndex& index, int role) const {
  // The vector may have shrunk before reload is called, so the row is checked against its present
  // size.
  if (role != Qt::DisplayRole || !m_rows || !index.isValid() || index.row() >= int(m_rows->size())) return {};
  const InfoItem& item = (*m_rows)[size_t(index.row())];
  return index.column() == 0 ? item.m_strItemName : item.m_strItemDetail;
}

Qt::ItemFlags InfoTableModel::flags(const QModelIndex& index) const {
  return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
}

}  // namespace playback
