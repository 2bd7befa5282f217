#pragma once

#include <QPointer>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

#include "configure/records/Account.h"
#include "platform/Geometry.h"

class NewTableView;
class QStandardItemModel;
class QWidget;

// The users page's list of the recorder's accounts: those of the latest
// reply of item 278 with the operator's edits, a number per account so that
// an answer given later finds the account it was asked about, and the table
// that shows them (name, group, MAC).
class UserAccountList {
 public:
  // Takes a reply of item 278 in place of the listed accounts.
  void read(std::span<const uint8_t> payload);
  // The latest reply listed at least one account: only such a table is the
  // recorder's own, one that lists none would empty every slot, the
  // administrator's included.
  bool tableRead() const { return m_tableRead; }

  const std::vector<configure::Account>& accounts() const { return m_accounts; }
  int size() const { return static_cast<int>(m_accounts.size()); }
  bool contains(int row) const { return row >= 0 && row < size(); }
  const configure::Account& at(int row) const { return m_accounts[static_cast<size_t>(row)]; }
  configure::Account& at(int row) { return m_accounts[static_cast<size_t>(row)]; }
  // The account the table shows selected, or -1.
  int selectedRow() const;
  // The number of the account at row, and the row of an account's number
  // (-1 once it is gone).
  int idOf(int row) const { return m_ids[static_cast<size_t>(row)]; }
  int rowOf(int id) const;

  void append(const configure::Account& account);
  void replace(int row, const configure::Account& account);
  void remove(int row);

  // The header strip and the table under it, from top down to 20 points
  // above the foot of parent.
  void build(QWidget* parent, double left, double top, double width, double rowHeight);
  void reload();
  NewTableView* table() const { return m_table; }
  QString cellText(int row, int column) const;

 private:
  std::vector<configure::Account> m_accounts;
  bool m_tableRead = false;
  std::vector<int> m_ids;
  int m_nextId = 1;
  QPointer<NewTableView> m_table;
  QPointer<QStandardItemModel> m_model;
};
