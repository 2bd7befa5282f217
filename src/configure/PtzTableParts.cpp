/*
 * Supplies the grey table and the row controls that the page's tables share, so that their rows
 * line up. Callers build the table first, then take its document and row positions and place each
 * control at a row's y.
 */
#include "configure/PtzTableParts.h"

#include "platform/ViewFrame.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"

#include <QFontMetrics>

#include <algorithm>

namespace {
// Row numbers and titles on the tables' grey.
const QColor kRowTextColor = Qt::black;
}  // namespace

ConfigTable PtzTableParts::build(QWidget* view, std::initializer_list<Column> columns, int rows) {
  const platform::Rect bounds = platform::ViewFrame::bounds(view);
  QList<ConfigTable::Column> titled;
  for (const Column& column : columns) {
    // A share is a fraction of the view's width: 0.15 of 600 gives 90.
    titled.append({GlobalFunctions::GetLocalString(column.key), bounds.width * column.share});
  }
  ConfigTable::Layout layout;
  layout.headerHeight = kHeaderHeight;
  layout.rowHeight = kRowSpacing;
  layout.controlHeight = kRowHeight;
  layout.lift = 0;
  layout.background = QColor(0x80, 0x80, 0x80);
  layout.documentInset = 15;
  // The count passed in leaves out the last row: 16 asks for 17 rows, and -1 asks for none.
  return ConfigTable::build(view, bounds, titled, rows + 1, layout);
}

void PtzTableParts::addRowNumber(QWidget* document, double y, double width, int row) {
  BaseNSLable* label =
      BaseView_UI::AddLableToView({0, y, width, kRowHeight}, QString::asprintf("%d", row + 1), 0, document);
  if (!label) return;
  label->setAlignment(2);
  label->setTextColor(kRowTextColor);
  // Cutting the label to its text height and centring that puts the number in the middle of the
  // row. A font taller than the row is held to the row's height.
  const double h = std::min(kRowHeight, double(QFontMetrics(label->font()).height()));
  platform::ViewFrame::setFrame(label, {0, y + (kRowHeight - h) / 2, width, h});
}

BaseNSCheckBox* PtzTableParts::addRowCheckBox(QWidget* document, double x, double y, double width,
                                              const QString& title, bool state, int tag) {
  BaseNSCheckBox* box = BaseView_UI::AddCheckBoxToView({x, y, width, kRowHeight}, title, state, tag, document);
  if (box) box->SetTextColor(kRowTextColor);
  if (!box || !box->checkImageView()) return box;
  const platform::Rect image = platform::ViewFrame::frame(box->checkImageView());
  // Moves the box until its image, not its frame, is centred in the row: if the row is 30 high and
  // the image 16 high at y = 2, the centre is 10 and the box rises by 5.
  const double lift = kRowHeight / 2 - (image.y + image.height / 2);
  platform::ViewFrame::setFrame(box, {x, y + lift, width, kRowHeight});
  return box;
}
