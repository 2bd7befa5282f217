/*
 * Holds the accounts and a parallel vector of their numbers, and refills the table model from them
 * after each change made through read, append, replace or remove. A row indexes both vectors and
 * shifts when an earlier account is removed, while a number stays with its account; a caller that
 * waits for an answer keeps idOf(row) and turns it back into a row with rowOf. Accounts may arrive
 * before the table exists: reload then does nothing, and build ends by filling the new table.
 */
#include "configure/UserAccountList.h"

#include "configure/records/UserTable.h"
#include "platform/ViewFrame.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"
#include "ui/NewTableView.h"
#include "ui/TableHeaderItem.h"

#include <QHeaderView>
#include <QStandardItemModel>

#include <algorithm>

using configure::Account;
using configure::UserTable;

// The counter runs on across replies, so numbers handed out earlier no longer match an account.
// After three accounts numbered 1 to 3, a reply with two numbers them 4 and 5, and rowOf(2) gives
// -1.
void UserAccountList::read(std::span<const uint8_t> payload) {
  m_accounts = UserTable::read(payload);
  m_tableRead = !m_accounts.empty();
  m_ids.clear();
  for (size_t i = 0; i < m_accounts.size(); ++i) m_ids.push_back(m_nextId++);
  reload();
}

int UserAccountList::selectedRow() const {
  const int row = m_table ? m_table->selectedRow() : -1;
  return contains(row) ? row : -1;
}

int UserAccountList::rowOf(int id) const {
  const auto found = std::find(m_ids.begin(), m_ids.end(), id);
  return found == m_ids.end() ? -1 : static_cast<int>(found - m_ids.begin());
}

void UserAccountList::append(const Account& account) {
  m_accounts.push_back(account);
  m_ids.push_back(m_nextId++);
  reload();
}

// The account keeps its number, so an answer still pending for it finds the same row.
void UserAccountList::replace(int row, const Account& account) {
  if (!contains(row)) return;
  at(row) = account;
  reload();
}

// Both vectors lose the same index; otherwise later rows would carry their neighbour's number.
void UserAccountList::remove(int row) {
  if (!contains(row)) return;
  m_accounts.erase(m_accounts.begin() + row);
  m_ids.erase(m_ids.begin() + row);
  reload();
}

void UserAccountList::build(QWidget* parent, double left, double top, double w, double rowHeight) {
  BaseView_UI::AddTableHeaderToView(
      {left, top, w, rowHeight},
      {TableHeaderItem{GlobalFunctions::GetLocalString("Configure_Account_UI_Username"), static_cast<float>(w * 0.3)},
       TableHeaderItem{GlobalFunctions::GetLocalString("Configure_Account_UI_UserType"), static_cast<float>(w * 0.35)},
       TableHeaderItem{GlobalFunctions::GetLocalString("Configure_Account_UI_UserMac"), static_cast<float>(w * 0.35)}},
      parent);
  // Heights count upward from the foot of the parent: with top at 400 the table spans 20 to 400,
  // where the header strip begins. A top under 20 gives an empty table rather than a negative
  // height.
  const double tableHeight = std::max(0.0, top - 20);
  m_table = new NewTableView({left, 20, w, tableHeight});
  platform::ViewFrame::addSubview(parent, m_table);
  // The table owns the model, so both guarded pointers turn null together when the page deletes
  // the table.
  m_model = new QStandardItemModel(0, 3, m_table);
  m_table->setModel(m_model);
  m_table->horizontalHeader()->hide();
  m_table->verticalHeader()->hide();
  m_table->setShowGrid(true);
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setSelectionMode(QAbstractItemView::SingleSelection);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->setStyleSheet(QStringLiteral("QTableView { background: white; }"));
  m_table->setColumnWidth(0, static_cast<int>(w * 0.3));
  m_table->setColumnWidth(1, static_cast<int>(w * 0.35));
  m_table->horizontalHeader()->setStretchLastSection(true);
  reload();
}

void UserAccountList::reload() {
  if (!m_model) return;
  // Emptying the rows also drops the table's selection, so a caller needing the selected row must
  // take it before changing the list.
  m_model->setRowCount(0);
  for (const Account& account : m_accounts) {
    const QString group = UserTable::groupLabelKey(account.group());
    QList<QStandardItem*> row{new QStandardItem(account.name()),
                              new QStandardItem(group.isEmpty() ? QString() : GlobalFunctions::GetLocalString(group)),
                              new QStandardItem(UserTable::macText(account))};
    for (QStandardItem* cell : row) {
      cell->setTextAlignment(Qt::AlignCenter);
      cell->setEditable(false);
    }
    m_model->appendRow(row);
  }
}

QString UserAccountList::cellText(int row, int column) const {
  if (!m_model || row < 0 || row >= m_model->rowCount() || column < 0 || column > 2) return QString();
  return m_model->item(row, column)->text();
}
