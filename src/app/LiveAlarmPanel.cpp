/*
 * Shows the global alarm list as a table without a header. The panel is the model's source and
 * keeps no copy of the list, so reload() is needed after the list changes.
 */
#include "app/LiveAlarmPanel.h"

#include "platform/ViewFrame.h"
#include "ui/GlobalFunctions.h"
#include "ui/NewTableView.h"
#include "ui/TableSourceModel.h"

#include <QHeaderView>

LiveAlarmPanel::LiveAlarmPanel() : BaseView_UI({0, 0, kWidth, kHeight}) {
  m_pAlarmTable = new NewTableView({0, 0, kWidth, kHeight});
  m_model = new TableSourceModel(this, m_pAlarmTable);
  m_pAlarmTable->setModel(m_model);
  m_pAlarmTable->horizontalHeader()->hide();
  m_pAlarmTable->horizontalHeader()->setStretchLastSection(true);
  m_pAlarmTable->setShowGrid(true);
  m_pAlarmTable->setRowHeight(16 + 20);
  platform::ViewFrame::addSubview(this, m_pAlarmTable);
}

int LiveAlarmPanel::numberOfRowsInTableView() const {
  const QStringList* alarms = GlobalFunctions::GetAlarmInfoArray();
  return alarms ? int(alarms->size()) : 0;
}

QString LiveAlarmPanel::objectValueForRow(int row) const {
  const QStringList* alarms = GlobalFunctions::GetAlarmInfoArray();
  // A missing list or a row outside it gives an empty string, because at() requires a valid index.
  return alarms && row >= 0 && row < alarms->size() ? alarms->at(row) : QString();
}

void LiveAlarmPanel::reload() {
  m_model->reload();
  // The old selection is dropped before the first row is selected.
  m_pAlarmTable->clearSelection();
  m_pAlarmTable->selectRowSilently(0);
}
