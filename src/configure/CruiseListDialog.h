#pragma once

#include <QPointer>

#include "ui/BaseNSButton.h"
#include "ui/BaseSkinBgView.h"
#include <QTableView>

#include "ui/TableDataSource.h"
#include "ui/TableSourceModel.h"

// A channel's cruise list: Save and Cancel at the top, the title with the
// channel, Add, Modify and Delete, and a one-column table of the cruise
// names that the data source answers. It shows and forwards; what the
// buttons do is its owner's.
class CruiseListDialog : public BaseSkinBgView {
  Q_OBJECT
 public:
  CruiseListDialog(const platform::Rect& frame, int channel, const TableDataSource* source);

  void reload();
  // Drops the table's rows and its link to the data source, for a dialog
  // that outlives its owner until its deferred deletion.
  void detachSource();
  // The selected row, -1 for none.
  int selectedRow() const;
  void selectRow(int row);

  BaseNSButton* saveButton() const { return m_save; }
  BaseNSButton* cancelButton() const { return m_cancel; }
  BaseNSButton* addButton() const { return m_add; }
  BaseNSButton* modifyButton() const { return m_modify; }
  BaseNSButton* deleteButton() const { return m_delete; }
  QTableView* m_pCruiseTableView() const { return m_table; }
  QString titleText() const;

 private:
  QPointer<BaseNSButton> m_save, m_cancel, m_add, m_modify, m_delete;
  QPointer<BaseNSLable> m_title;
  QPointer<QTableView> m_table;
  QPointer<TableSourceModel> m_model;
};
