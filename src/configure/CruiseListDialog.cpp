/*
 * Lays out a channel's cruise list dialog and keeps its table in step with a data source. The
 * constructor places everything from the panel's bottom edge upwards and puts a TableSourceModel
 * between the source and the table. After that the owner calls reload() when the list changes and
 * reads or sets the choice by row number. The members are guarded pointers, so the methods test
 * them before use.
 */
#include "configure/CruiseListDialog.h"

#include <QHeaderView>

#include "configure/CruiseDialogStyle.h"
#include "platform/TextFormat.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/TableSourceModel.h"

using Style = CruiseDialogStyle;

// The channel counts from 0 and the title shows it from 1, so channel 0 reads as 1.
CruiseListDialog::CruiseListDialog(const platform::Rect& frame, int channel, const TableDataSource* source)
    : BaseSkinBgView(frame, false) {
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  const auto band = DialogBand::Add(
      this, {"Configure_PTZ_Advanced_Cruise_Table_Cancel", "Configure_PTZ_Advanced_Cruise_Table_Save"}, Style::kBand);
  // The band lists its buttons from the right, so entry 0, Cancel, is the rightmost and Save
  // stands to its left.
  m_cancel = band[0];
  m_save = band[1];
  const QString title =
      platform::TextFormat::fill(QStringLiteral("%@:%@"),
                                 {Style::text("Configure_PTZ_Advanced_Cruise_Table_Set"),
                                  platform::TextFormat::fill(Style::text("Configure_PTZ_Advanced_Cruise_Table_Channel"),
                                                             {channel + 1})});
  m_title = Style::addTitle(this, title);

  const double buttonsY = bounds.height - Style::kContentTop - Style::kButtonHeight;
  m_add = Style::addButton(this, {20, buttonsY, Style::kButtonWidth, Style::kButtonHeight},
                           "Configure_PTZ_Advanced_Cruise_Table_Add");
  m_modify = Style::addButton(this, {20 + (Style::kButtonWidth + 10), buttonsY, Style::kButtonWidth, Style::kButtonHeight},
                              "Configure_PTZ_Advanced_Cruise_Table_Modify");
  m_delete = Style::addButton(this, {20 + 2 * (Style::kButtonWidth + 10), buttonsY, Style::kButtonWidth,
                                     Style::kButtonHeight},
                              "Configure_PTZ_Advanced_Cruise_Table_Delete");

  // The table starts 20 points up and ends 10 below the buttons: with buttonsY at 300 it is 270
  // high and its top is at 290. A panel too low for it gives height 0, not a negative one.
  const double tableHeight = std::max(0.0, buttonsY - 30);
  // The table scrolls its own rows.
  m_table = new QTableView;
  platform::ViewFrame::setFrame(m_table, {20, 20, bounds.width - 40, tableHeight});
  platform::ViewFrame::addSubview(this, m_table);
  m_model = new TableSourceModel(source, m_table);
  m_table->setModel(m_model);
  m_table->horizontalHeader()->hide();
  m_table->verticalHeader()->hide();
  m_table->horizontalHeader()->setStretchLastSection(true);
  m_table->setShowGrid(true);
  m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
  m_table->setSelectionMode(QAbstractItemView::SingleSelection);
  m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
  m_table->verticalHeader()->setDefaultSectionSize(30);
  m_table->setStyleSheet(QStringLiteral("QTableView { background: white; color: black; gridline-color: #c8c8c8; }"));
  m_table->setObjectName(QStringLiteral("field1"));
}

// The row is noted before the model reloads and chosen again by number, not by name. With three
// rows and row 2 chosen, a reload that leaves two rows chooses nothing here.
void CruiseListDialog::reload() {
  if (!m_model) return;
  const int row = selectedRow();
  m_model->reload();
  if (row >= 0 && row < m_model->rowCount()) selectRow(row);
}

// The table lets go of the model before the model is deleted. The guarded pointer then reads null,
// so a later reload() or selectRow() returns at once.
void CruiseListDialog::detachSource() {
  if (m_table) m_table->setModel(nullptr);
  delete m_model.data();
}

int CruiseListDialog::selectedRow() const {
  if (!m_table || !m_table->selectionModel()) return -1;
  const QModelIndexList rows = m_table->selectionModel()->selectedRows();
  return rows.isEmpty() ? -1 : rows.first().row();
}

// The old selection goes first, so -1 or a row past the end leaves nothing selected.
void CruiseListDialog::selectRow(int row) {
  if (!m_table || !m_table->selectionModel() || !m_model) return;
  m_table->selectionModel()->clearSelection();
  if (row >= 0 && row < m_model->rowCount()) {
    m_table->selectionModel()->select(m_model->index(row, 0),
                                      QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
}

QString CruiseListDialog::titleText() const { return m_title ? m_title->stringValue() : QString(); }
