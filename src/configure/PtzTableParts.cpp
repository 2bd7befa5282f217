#include "configure/PtzTableParts.h"

#include "platform/ViewFrame.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSScrollView.h"
#include "ui/BaseView_UI.h"

#include <QFontMetrics>

#include <algorithm>

QWidget* PtzTableParts::document(QWidget* view, int rows, double headerHeight) {
  const platform::Rect bounds = platform::ViewFrame::bounds(view);
  const double visible = std::max(0.0, bounds.height - headerHeight);
  BaseNSScrollView* scroll = BaseView_UI::AddBaseScrollViewToView({0, 0, bounds.width, visible}, 0, true, view);
  if (!scroll) return nullptr;
  scroll->setBackgroundColor(QColor(0x80, 0x80, 0x80));
  const double height = std::max(visible, (rows + 1) * kRowSpacing);
  auto* document = new QWidget;
  platform::ViewFrame::setFrame(document, {0, 0, bounds.width - 15, height});
  scroll->setDocumentView(document);
  scroll->scrollPoint({0, height});
  return document;
}

double PtzTableParts::rowY(QWidget* document, int row) {
  return platform::ViewFrame::bounds(document).height - (row + 1) * kRowSpacing;
}

void PtzTableParts::addRowNumber(QWidget* document, double y, double width, int row) {
  BaseNSLable* label =
      BaseView_UI::AddLableToView({0, y, width, kRowHeight}, QString::asprintf("%d", row + 1), 0, document);
  if (!label) return;
  label->setAlignment(2);
  const double h = std::min(kRowHeight, double(QFontMetrics(label->font()).height()));
  platform::ViewFrame::setFrame(label, {0, y + (kRowHeight - h) / 2, width, h});
}

BaseNSCheckBox* PtzTableParts::addRowCheckBox(QWidget* document, double x, double y, double width,
                                              const QString& title, bool state, int tag) {
  BaseNSCheckBox* box = BaseView_UI::AddCheckBoxToView({x, y, width, kRowHeight}, title, state, tag, document);
  if (!box || !box->checkImageView()) return box;
  const platform::Rect image = platform::ViewFrame::frame(box->checkImageView());
  const double lift = kRowHeight / 2 - (image.y + image.height / 2);
  platform::ViewFrame::setFrame(box, {x, y + lift, width, kRowHeight});
  return box;
}
