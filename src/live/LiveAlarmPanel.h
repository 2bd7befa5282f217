#pragma once

#include "ui/NewTableView.h"
#include "ui/BaseView_UI.h"
#include "ui/TableDataSource.h"

#include <QPointer>

class TableSourceModel;

// The alarm list of the live page: every alarm line of the run, oldest
// first, read again each time the list opens.
class LiveAlarmPanel : public BaseView_UI, public TableDataSource {
  Q_OBJECT
 public:
  static constexpr double kWidth = 500;
  static constexpr double kHeight = 300;

  LiveAlarmPanel();

  // Reloads and selects the first row.
  void reload();
  int numberOfRowsInTableView() const override;
  QString objectValueForRow(int row) const override;
  NewTableView* table() const { return m_pAlarmTable; }

 private:
  QPointer<NewTableView> m_pAlarmTable;
  TableSourceModel* m_model = nullptr;
};
