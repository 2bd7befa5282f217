#pragma once

#include <QAbstractTableModel>

#include <vector>

#include "playback/records/InfoItem.h"

namespace playback {

// The two columns of an information table over its owner's rows: the label
// (column "field1") and the value (column "field2"); cells are read-only
// and not selectable. reload() shows the rows anew; detach() lets go of the
// rows for good (their owner is going) and shows none from then on.
class InfoTableModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  explicit InfoTableModel(const std::vector<InfoItem>* rows, QObject* parent = nullptr);

  void reload();
  void detach();
  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

 private:
  const std::vector<InfoItem>* m_rows;
};

}  // namespace playback
