/*
 * Shows the global alarm lines through a table model that asks this panel for its rows. The panel
 * keeps no copy, so new lines appear once reload has run.
 */
#include "live/LiveAlarmPanel.h"

#include "live/LivePanelLook.h"
#include "ui/GlobalFunctions.h"
#include "ui/NewTableView.h"
#include "ui/TableSourceModel.h"

LiveAlarmPanel::LiveAlarmPanel() : BaseView_UI({0, 0, kWidth, kHeight}) {
  m_pAlarmTable = LivePanelLook::AddPanelList(this, this, &m_model);
}

int LiveAlarmPanel::numberOfRowsInTableView() const {
  // The array may be null, which counts as an empty list.
  const QStringList* alarms = GlobalFunctions::GetAlarmInfoArray();
  return alarms ? int(alarms->size()) : 0;
}

QString LiveAlarmPanel::objectValueForRow(int row) const {
  const QStringList* alarms = GlobalFunctions::GetAlarmInfoArray();
  return alarms && row >= 0 && row < alarms->size() ? alarms->at(row) : QString();
}

void LiveAlarmPanel::reload() {
  m_model->reload();
  // The model is reloaded first, so the selection applies to the new rows.
  m_pAlarmTable->clearSelection();
  m_pAlarmTable->selectRowSilently(0);
}
