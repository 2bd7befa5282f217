/*
 * Builds the labels and the one-column list that the live panels share, so that their font, colour
 * and row height are set in one place.
 */
#include "live/LivePanelLook.h"

#include "platform/Fonts.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseView_UI.h"
#include "platform/ViewFrame.h"
#include "ui/GlobalFunctions.h"
#include "ui/NewTableView.h"
#include "ui/TableSourceModel.h"

#include <QHeaderView>

QColor LivePanelLook::LabelColor() { return QColor::fromRgbF(0.28f, 0.27f, 0.25f); }

BaseNSLable* LivePanelLook::AddPanelLabel(const platform::Rect& frame, const char* key, QWidget* view) {
  BaseNSLable* label =
      BaseView_UI::AddLableToView(frame, GlobalFunctions::GetLocalString(QString::fromLatin1(key)), 0, view);
  if (!label) return nullptr;
  label->setFont(platform::Fonts::boldSystemFont());
  label->setTextColor(LabelColor());
  return label;
}

NewTableView* LivePanelLook::AddPanelList(const TableDataSource* source, QWidget* view, TableSourceModel** model) {
  // The table takes the view's size at this moment, so the view needs its frame first.
  auto* table = new NewTableView(platform::ViewFrame::bounds(view));
  *model = new TableSourceModel(source, table);
  table->setModel(*model);
  table->horizontalHeader()->hide();
  // Stretching the last column makes the single column fill the list's width.
  table->horizontalHeader()->setStretchLastSection(true);
  table->setShowGrid(true);
  // The sum gives rows 36 high.
  table->setRowHeight(16 + 20);  // the text and the rows' spacing of 16
  platform::ViewFrame::addSubview(view, table);
  return table;
}
