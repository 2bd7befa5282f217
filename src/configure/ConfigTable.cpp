/*
 * Lays a table out once in build, then answers from what build stored: column edges and widths,
 * the top of the rows and the layout. The add methods turn a row into a rectangle with the same
 * arithmetic that cell and centred offer to callers, and place their control in the document build
 * chose. Callers check valid() after build, because a table left without a document still answers
 * the geometry calls.
 */
#include "configure/ConfigTable.h"

#include <algorithm>

#include "platform/ViewFrame.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSScrollView.h"
#include "ui/BaseView_UI.h"
#include "ui/TableHeaderItem.h"

ConfigTable ConfigTable::build(QWidget* parent, const platform::Rect& area, const QList<Column>& columns, int rowSlots,
                               const Layout& layout, QWidget* document) {
  ConfigTable table;
  table.m_layout = layout;
  if (!parent) return table;
  QList<TableHeaderItem> header;
  // A scrolled document has its own origin, so its columns start at 0; without one the rows share
  // the parent's coordinates and start at area.x.
  table.m_left = layout.scrolled ? 0 : area.x;
  double x = table.m_left;
  for (const Column& column : columns) {
    table.m_x.push_back(x);
    table.m_w.push_back(column.width);
    x += column.width;
    header.append(TableHeaderItem(column.title, static_cast<float>(column.width)));
  }
  const platform::Rect band{area.x, area.maxY() - layout.headerHeight, area.width, layout.headerHeight};
  if (layout.corneredHeader) {
    auto* view = new BaseView_UI(band);
    platform::ViewFrame::addSubview(parent, view);
    BaseView_UI::SetViewToCornerView(view);
    BaseView_UI::AddTableHeaderToView({0, 0, band.width, band.height}, header, view);
  } else {
    BaseView_UI::AddTableHeaderToView(band, header, parent);
  }
  if (!layout.scrolled) {
    table.m_document = parent;
    table.m_documentWidth = area.width;
    // With an area 400 high at y 0, a 40-point header and no gap, rows start at 360 and row 0 of
    // 36 points has its bottom line at 324.
    table.m_rowsTop = band.y - layout.gap;
    table.m_documentHeight = table.m_rowsTop;
    return table;
  }
  // An area shorter than the header and gap gives 0 here, not a negative height.
  const double visible = std::max(0.0, area.height - layout.headerHeight - layout.gap);
  BaseNSScrollView* scroll =
      BaseView_UI::AddBaseScrollViewToView({area.x, area.y, area.width, visible}, 0, true, parent);
  // Leaving here keeps m_document null, which is what makes valid() false.
  if (!scroll) return table;
  scroll->setBackgroundColor(layout.background);
  table.m_documentWidth = area.width - layout.documentInset;
  // Ten slots of 36 points need 360; with 500 points visible the document is still 500 high, so
  // the rows, which hang from its top, begin at the upper edge.
  table.m_documentHeight = std::max(visible, rowSlots * layout.rowHeight + layout.bottomRoom);
  table.m_rowsTop = table.m_documentHeight;
  if (!document) document = new QWidget;
  platform::ViewFrame::setFrame(document, {0, 0, table.m_documentWidth, table.m_documentHeight});
  scroll->setDocumentView(document);
  // With a bottom-left origin row 0 lies at the greatest y, so the view has to be scrolled there
  // to open on the first row.
  scroll->scrollPoint({0, table.m_documentHeight});
  table.m_document = document;
  return table;
}

double ConfigTable::columnX(int column) const {
  return column >= 0 && column < columnCount() ? m_x[static_cast<size_t>(column)] : 0;
}

double ConfigTable::columnWidth(int column) const {
  return column >= 0 && column < columnCount() ? m_w[static_cast<size_t>(column)] : 0;
}

// A column at x 100 and 80 wide with margin 10 gives x 110 and width 60; a row line at 324 with
// lift 3 puts the control at 327.
platform::Rect ConfigTable::cell(int column, int row, double margin) const {
  return {columnX(column) + margin, rowY(row) + m_layout.lift, columnWidth(column) - 2 * margin,
          m_layout.controlHeight};
}

platform::Rect ConfigTable::centred(int column, int row, double width, double height) const {
  // Half the spare room goes on each side; a control wider than its column makes the difference
  // negative and sticks out equally left and right.
  return {columnX(column) + (columnWidth(column) - width) / 2,
          rowY(row) + m_layout.lift + (m_layout.controlHeight - height) / 2, width, height};
}

BaseNSLable* ConfigTable::addRowTitle(int row, const QString& title, double height) const {
  BaseNSLable* label = BaseView_UI::AddLableToView(centred(0, row, columnWidth(0), height), title, 1, m_document);
  if (!label) return nullptr;
  label->setAlignment(2);  // centred
  if (m_layout.paleTitles) label->setTextColor(BaseView_UI::paleColor());
  return label;
}

BaseNSLable* ConfigTable::addRowNumber(int row) const { return addRowTitle(row, QString::number(row + 1)); }

void ConfigTable::addRowLine(int row, double offset) const {
  BaseView_UI::AddSperatorLineToView({m_left, rowY(row) + offset, m_documentWidth, 1}, m_document);
}

BaseNSCheckBox* ConfigTable::addChooseAll(int row, const QString& title, int tag, CHECKBOXNOTIFY* delegate) const {
  constexpr double kBoxInset = 4;
  // The width shrinks by the same inset as the left edge moves, so the box still ends at the
  // column's right edge.
  const platform::Rect frame{columnX(0) + kBoxInset, rowY(row) + m_layout.lift, columnWidth(0) - kBoxInset,
                             m_layout.controlHeight};
  BaseNSCheckBox* box = BaseView_UI::AddCheckBoxToView(frame, title, false, tag, m_document);
  if (!box) return nullptr;
  box->setDelegate(delegate);
  if (m_layout.paleTitles) box->SetTextColor(BaseView_UI::paleColor());
  return box;
}
