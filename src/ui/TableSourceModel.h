#pragma once

#include <QAbstractTableModel>

#include "ui/TableDataSource.h"

// The item model of a table whose owner answers the row count and the texts
// (one column); reload() asks again.
class TableSourceModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit TableSourceModel(const TableDataSource* source, QObject* parent = nullptr);

  void reload();
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;

 private:
  const TableDataSource* m_source;
};
