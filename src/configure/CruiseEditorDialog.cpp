/*
 * Builds the cruise editor and reads its values back: a name field above a scrolling table whose
 * rows each hold a preset, a time and a speed choice. The constructor lays everything out from the
 * top down while y counts upward from the bottom, and buildRow adds one table row at a time. The
 * combos are kept in three parallel vectors with one entry per row, so rows() can gather each row
 * by its index. The dialog stores no cruise itself; its controls hold the values until the caller
 * reads them.
 */
#include "configure/CruiseEditorDialog.h"

#include "configure/CruiseDialogStyle.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSLimitText.h"
#include "ui/BaseNSScrollView.h"

using configure::CruiseEditorRows;
using Style = CruiseDialogStyle;

namespace {
constexpr double kCruiseHeaderHeight = 36;

// Label and value are the same number, so a choice of 5 shows "5" and reads back as 5.
ComboItemArray numberItems(const std::vector<int>& values) {
  ComboItemArray items;
  for (int v : values) items.append(ComboItem::make(QString::number(v), v));
  return items;
}
}  // namespace

CruiseEditorDialog::CruiseEditorDialog(const platform::Rect& frame, const QString& name, const ComboItemArray& presets,
                                       const std::vector<CruiseEditorRows::Row>& rows)
    : BaseSkinBgView(frame, false) {
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  const auto band = DialogBand::Add(this,
                                    {"Configure_PTZ_Advanced_Cruise_Cancel", "Configure_PTZ_Advanced_Cruise_Save",
                                     "Configure_PTZ_Advanced_Cruise_Preview"},
                                    Style::kBand);
  // The band returns its buttons in the order of the keys above, so these indexes must change
  // together with that list.
  m_cancel = band[0];
  m_save = band[1];
  m_preview = band[2];
  Style::addTitle(this, Style::text("Configure_PTZ_Advanced_Cruise_Set"));

  // In a dialog 600 high this gives 474: the name row fills 474 to 502, just under the content top
  // at 504. The preset heading then starts at 434 and its separator lies at 430.
  double y = bounds.height - Style::kContentTop - 30;
  AddLableToView({20, y, 120, 28}, Style::text("Configure_PTZ_Advanced_Cruise_Name"), 0, this);
  m_name = AddSpecialEditToView({150, y, 260, 28}, name, QString(), 0, this);
  if (m_name) m_name->SetupLengthLimit(0, CruiseEditorRows::kNameMaxBytes);

  y -= 40;
  AddTitleLableToView({20, y, bounds.width - 40, 30}, Style::text("Configure_PTZ_Advanced_Cruise_Choose_Preset"), 0, this);
  AddSperatorLineToView({20, y - 4, bounds.width - 40, 1}, this);

  // Leaves 20 points below the box and 10 between it and the heading, so a y of 434 gives 404. A
  // dialog too short for the table gets height 0 instead of a negative one.
  const double boxHeight = std::max(0.0, y - 10 - 20);
  auto* box = new QWidget;
  platform::ViewFrame::setFrame(box, {20, 20, bounds.width - 40, boxHeight});
  platform::ViewFrame::addSubview(this, box);
  SetViewToCornerView(box);
  const double w = bounds.width - 40;
  // The shares add up to 1. Header and rows both use these widths, which keeps the columns in
  // line; at w = 760 they are 91.2, 212.8, 228 and 228.
  const std::vector<double> widths{0.12 * w, 0.28 * w, 0.3 * w, 0.3 * w};
  AddTableHeaderToView({0, boxHeight - kCruiseHeaderHeight, w, kCruiseHeaderHeight},
                       {TableHeaderItem(Style::text("Configure_PTZ_Advanced_Cruise_Preset_NO"), widths[0]),
                        TableHeaderItem(Style::text("Configure_PTZ_Advanced_Cruise_Preset_Name"), widths[1]),
                        TableHeaderItem(Style::text("Configure_PTZ_Advanced_Cruise_Preset_Time"), widths[2]),
                        TableHeaderItem(Style::text("Configure_PTZ_Advanced_Cruise_Preset_Speed"), widths[3])},
                       box);
  const double visible = std::max(0.0, boxHeight - kCruiseHeaderHeight);
  BaseNSScrollView* scroll = AddBaseScrollViewToView({0, 0, w, visible}, 0, false, box);
  // Without a scroll view no rows are built and the combo vectors stay empty.
  if (!scroll) return;
  scroll->setBackgroundColor(QColor(0x3c, 0x3c, 0x3c));
  // At least as tall as the visible part, so a few rows stay at the top instead of sinking to the
  // bottom. With 368 visible, 4 rows need 144 and get 368, while 16 rows need 576 and scroll.
  const double docHeight = std::max(visible, rows.size() * Style::kRowHeight);
  auto* document = new QWidget;
  platform::ViewFrame::setFrame(document, {0, 0, w, docHeight});
  scroll->setDocumentView(document);
  ComboItemArray presetItems = presets;
  // Must stay the last entry, because buildRow takes the list's final index as the preset column's
  // first choice.
  presetItems.append(ComboItem::make(Style::text("Configure_PTZ_Advanced_Cruise_Preset_None"), CruiseEditorRows::kNoPreset));
  for (size_t k = 0; k < rows.size(); ++k) {
    // Row 0 gets the highest y. In a document 576 high it starts at 540, row 1 at 504 and row 15
    // at 0.
    buildRow(document, static_cast<int>(k), docHeight - (k + 1) * Style::kRowHeight, widths, presetItems, rows[k]);
  }
  // The top of the document is its largest y, so this brings row 1 of the table into view.
  scroll->scrollPoint({0, docHeight});
}

void CruiseEditorDialog::buildRow(QWidget* document, int row, double y, const std::vector<double>& widths,
                                  const ComboItemArray& presets, const CruiseEditorRows::Row& start) {
  BaseNSLable* label = AddLableToView({0, y + 3, widths[0], 30}, QString::number(row + 1), 1, document);
  if (label) {
    label->setAlignment(2);
    label->setTextColor(BaseView_UI::paleColor());
  }
  // The three arrays below share one column order: preset, time, speed. A change to one must be
  // made in all of them.
  const ComboItemArray lists[3] = {presets, numberItems(CruiseEditorRows::dwellChoices()),
                                   numberItems(CruiseEditorRows::speedChoices())};
  const int values[3] = {start.preset, start.dwell, start.speed};
  std::vector<QPointer<BaseNSComboBox>>* columns[3] = {&m_presetCombos, &m_timeCombos, &m_speedCombos};
  double x = widths[0];
  for (size_t c = 0; c < 3; ++c) {
    // The preset list starts on "none", its last entry; the others on their first.
    const int first = c == 0 ? static_cast<int>(lists[c].size()) - 1 : 0;
    // Each combo is inset by 10 points on both sides of its column.
    BaseNSComboBox* combo = AddComboToView({x + 10, y + 3, widths[c + 1] - 20, 30}, lists[c], first, 1, document);
    if (combo) combo->SetIntVale(values[c]);
    // Stored even when null, so an index means the same row in all three vectors.
    columns[c]->push_back(combo);
    x += widths[c + 1];
  }
  AddSperatorLineToView({0, y, platform::ViewFrame::bounds(document).width, 1}, document);
}

QString CruiseEditorDialog::name() const { return m_name ? m_name->getText() : QString(); }

std::vector<CruiseEditorRows::Row> CruiseEditorDialog::rows() const {
  std::vector<CruiseEditorRows::Row> out;
  for (int k = 0; k < rowCount(); ++k) {
    CruiseEditorRows::Row row;
    // A combo that is missing leaves this field at the default of a new Row, and the row is still
    // added, so later rows keep their positions.
    if (BaseNSComboBox* c = m_pCruisePresetCombo(k)) row.preset = c->GetIntValue();
    if (BaseNSComboBox* c = m_pCruisePresetTimeCombo(k)) row.dwell = c->GetIntValue();
    if (BaseNSComboBox* c = m_pCruisePresetSpeedCombo(k)) row.speed = c->GetIntValue();
    out.push_back(row);
  }
  return out;
}

BaseNSComboBox* CruiseEditorDialog::comboAt(const std::vector<QPointer<BaseNSComboBox>>& combos, int row) {
  // Gives null for a row out of range and for a combo that has since been destroyed.
  return row >= 0 && row < static_cast<int>(combos.size()) ? combos[static_cast<size_t>(row)].data() : nullptr;
}
BaseNSComboBox* CruiseEditorDialog::m_pCruisePresetCombo(int row) const { return comboAt(m_presetCombos, row); }
BaseNSComboBox* CruiseEditorDialog::m_pCruisePresetTimeCombo(int row) const { return comboAt(m_timeCombos, row); }
BaseNSComboBox* CruiseEditorDialog::m_pCruisePresetSpeedCombo(int row) const { return comboAt(m_speedCombos, row); }
