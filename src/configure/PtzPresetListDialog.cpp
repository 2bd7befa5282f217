/*
 * Shows a channel's presets as editable rows and reads the edits back. Parallel lists hold the
 * enable boxes, name fields and set buttons, and one index means the same preset in each of them.
 * build fills the lists in the order of the presets it is given, and rows walks them in that
 * order. Nothing is written to the presets here; the caller takes the result of rows and applies
 * it.
 */
#include "configure/PtzPresetListDialog.h"

#include "configure/PtzDialogStyle.h"
#include "configure/PtzTableParts.h"
#include "device/PresetAtom.h"
#include "platform/TextFormat.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSLimitText.h"
#include "ui/GlobalFunctions.h"

using Parts = PtzTableParts;

namespace {
// Null for an index outside the list, and for a control that was not made or has since been
// destroyed, so callers must test the result.
template <typename T>
T* presetRowControl(const std::vector<QPointer<T>>& controls, int k) {
  return k >= 0 && static_cast<size_t>(k) < controls.size() ? controls[static_cast<size_t>(k)].data() : nullptr;
}
}  // namespace

PtzPresetListDialog::PtzPresetListDialog(const platform::Rect& frame) : BaseSkinBgView(frame) {}

BaseNSCheckBox* PtzPresetListDialog::enable(int row) const { return presetRowControl(m_enable, row); }
BaseNSLimitText* PtzPresetListDialog::name(int row) const { return presetRowControl(m_name, row); }
BaseNSButton* PtzPresetListDialog::setButton(int row) const { return presetRowControl(m_set, row); }

// The presets are only read while this runs, and none of the pointers may be null. The controls
// are appended to the lists, so it is to be called once for a dialog.
void PtzPresetListDialog::build(int channel, std::vector<device::PresetAtom*> presets) {
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  const double w = bounds.width;
  const double top = PtzDialogStyle::addHeader(
      this, platform::TextFormat::fill(GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_Preset_Channel"),
                                       {channel + 1}));
  m_ok = PtzDialogStyle::addButton(this, 130, GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_Preset_OK"));
  m_cancel =
      PtzDialogStyle::addButton(this, 30, GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_Preset_Cancel"));

  auto* rounded = new QWidget(this);
  platform::ViewFrame::setFrame(rounded, {20, 20, w - 40, top - 20});
  SetViewToCornerView(rounded);
  rounded->show();
  // The vector is the dialog's own copy, so cutting it leaves the caller's list whole: of 200
  // presets the first 160 are shown.
  if (presets.size() > static_cast<size_t>(kMaxRows)) presets.resize(kMaxRows);
  const int rows = static_cast<int>(presets.size());
  // Parts::build makes one row more than it is told, hence rows - 1: 8 presets pass 7 and get 8
  // rows, and an empty list passes -1 and gets none.
  const ConfigTable table = Parts::build(rounded,
                                         {{"Configure_PTZ_Advanced_Preset_NO", 0.15},
                                          {"Configure_PTZ_Advanced_Preset_Enable", 0.15},
                                          {"Configure_PTZ_Advanced_Preset_Name", 0.4},
                                          {"Configure_PTZ_Advanced_Preset_Trigger", 0.3}},
                                         rows - 1);
  QWidget* doc = table.document();
  // Without a document the lists stay empty, so rowCount is 0 and rows returns nothing.
  if (!doc) return;
  const double cw = platform::ViewFrame::bounds(doc).width;
  for (int r = 0; r < rows; ++r) {
    const auto* preset = presets[static_cast<size_t>(r)];
    // The x positions below add up the header's shares: the columns start at 0, 0.15, 0.3 and 0.7
    // of the width and must change together with them.
    const double y = table.rowY(r);
    Parts::addRowNumber(doc, y, cw * 0.15, r);
    m_enable.emplace_back(Parts::addRowCheckBox(doc, cw * 0.15 + 20, y, 30, QString(), preset->m_bPresetEnable(), 0));
    BaseNSLimitText* edit = AddSpecialEditToView({cw * 0.3 + 10, y + 3, cw * 0.4 - 20, Parts::kRowHeight - 6},
                                                 QString::fromStdString(preset->m_strPresetName()), QString(), 0, doc);
    if (edit) edit->SetupLengthLimit(0, 32);
    // A null control is stored as well; skipping it would shift the later rows of this list
    // against the other two.
    m_name.emplace_back(edit);
    // Centred in the last column: in a document 600 wide the column starts at 420 and the button
    // at 465.
    BaseNSButton* set =
        AddButtonToView({cw * 0.7 + (cw * 0.3 - 90) / 2, y + 2, 90, Parts::kRowHeight - 4},
                        GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_Preset_Set"),
                        GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_btn_back")), nullptr,
                        preset->m_iPresetIndex(), doc);
    if (set) set->setTextColor(Parts::buttonTextColor());
    m_set.emplace_back(set);
    AddSperatorLineToView({0, y - 4, cw, 1}, doc);
  }
}

std::vector<configure::PtzPresetEdits::Row> PtzPresetListDialog::rows() const {
  std::vector<configure::PtzPresetEdits::Row> out;
  for (size_t r = 0; r < m_name.size(); ++r) {
    // A missing box counts as unchecked and a missing field as an empty name. The row is still
    // returned, so that position r stays the preset of row r.
    const BaseNSCheckBox* box = m_enable[r].data();
    const BaseNSLimitText* edit = m_name[r].data();
    out.push_back({box && box->GetCheckState(), edit ? edit->getText() : QString()});
  }
  return out;
}
