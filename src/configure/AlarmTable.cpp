/*
 * Lays out the frame the alarm sub-pages share, a title with a line and a grid whose columns scale
 * with the content's width, and supplies the small pieces that fill it. Build has to come first,
 * since RowLabel and Button place their controls through the grid it makes. The static helpers
 * keep no state and can be used without a table.
 */
#include "configure/AlarmTable.h"

#include "platform/Fonts.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"

namespace {
constexpr double kRowTitleHeight = 22;
}  // namespace

// Fractions become points here: 0.25 of a content 800 wide is a column of 200. With a height of
// 600 and bottom 0, the title sits at 560 and the grid takes the 550 points below its line.
AlarmTable AlarmTable::Build(QWidget* content, const char* titleKey, const Columns& columns, int rows, double bottom,
                             bool numbered) {
  AlarmTable table;
  if (!content) return table;
  const platform::Rect bounds = platform::ViewFrame::bounds(content);
  const double width = bounds.width;
  const double top = bounds.height - 40;
  table.title = BaseView_UI::AddTitleLableToView({10, top, width / 2, 30}, GlobalFunctions::GetLocalString(titleKey),
                                                 1, content);
  BaseView_UI::AddSperatorLineToView({10, top - 4, width - 20, 2}, content);
  QList<ConfigTable::Column> header;
  for (const auto& [key, fraction] : columns) header.append({GlobalFunctions::GetLocalString(key), fraction * width});
  ConfigTable::Layout layout;
  layout.gap = 5;
  layout.corneredHeader = true;
  // The header band 10 points under the title's line, the rows down to bottom.
  const double headerTop = top - 10;
  // The one row more than asked for is left without number or line by the loop below, which stops
  // at rows.
  table.grid = ConfigTable::build(content, {0, bottom, width, headerTop - bottom}, header, rows + 1, layout);
  // The title may already exist at this point, so callers must test the grid and not the title.
  if (!table.grid.valid()) return table;
  for (int r = 0; r < rows; ++r) {
    if (numbered) table.RowLabel(r, QString::number(r + 1));
    table.grid.addRowLine(r);
  }
  return table;
}

void AlarmTable::RowLabel(int row, const QString& text) const { grid.addRowTitle(row, text, kRowTitleHeight); }

// The lambda can keep the bare button pointer because the button itself emits the signal. Passing
// context to connect ends the connection when that object is destroyed.
BaseNSButton* AlarmTable::Button(int column, int row, const char* key, int tag, QObject* context,
                                 std::function<void(BaseNSButton*)> action) const {
  const auto image = GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_btn_back"));
  BaseNSButton* button = Styled(BaseView_UI::AddButtonToView(
      grid.centred(column, row, 90), GlobalFunctions::GetLocalString(key), image, image, tag, grid.document()));
  if (!button) return nullptr;
  button->setTag(tag);
  QObject::connect(button, &BaseNSButton::clicked, context, [button, action = std::move(action)] { action(button); });
  return button;
}

// Hands null through, so it can wrap the call that creates the button.
BaseNSButton* AlarmTable::Styled(BaseNSButton* button) {
  if (button) {
    button->setTextColor(BaseView_UI::paleColor());
    button->setFont(platform::Fonts::boldSystemFont());
  }
  return button;
}

ComboItemArray AlarmTable::HoldItems(const char* alwaysKey) {
  ComboItemArray items;
  for (int v : {5, 10, 20, 30, 60, 120}) items.append(ComboItem::make(QString::number(v), v, v, v));
  items.append(ComboItem::make(GlobalFunctions::GetLocalString(alwaysKey), -1, -1, -1));
  return items;
}

// A box that was not built or is already gone counts as unchecked.
bool AlarmTable::Checked(const BaseNSCheckBox* box) { return box && box->GetCheckState(); }

// Takes the pointer by reference so that the owner's member is emptied too, whether or not removal
// destroys the box at once.
void AlarmTable::RemoveChooseAll(QPointer<BaseNSCheckBox>& box) {
  if (box) {
    box->setDelegate(nullptr);
    platform::ViewFrame::removeFromSuperview(box);
  }
  box = nullptr;
}

// Adds one pair per item: items 3 and 4 for one button give two entries with the same control.
void AlarmTable::Shows(ItemControls& out, std::initializer_list<int> items, QWidget* control) {
  for (int item : items) out.emplace_back(item, control);
}
