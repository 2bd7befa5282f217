/*
 * Presents the trigger settings of one scope as a scrolled form and writes them back when Store is
 * called. The constructor opens a form from the shared arrays and builds the controls from it;
 * from then on the controls hold the state, and CurrentForm reads it back. The scope decides which
 * sections exist, and lineCount has to agree with what buildBody and its helpers place. A changed
 * PTZ type is reported to the host's combo owner, so the number chooser follows once TypeChanged
 * is called from outside.
 */
#include "configure/AlarmTriggerDialog.h"

#include <algorithm>

#include "configure/AlarmDialogHost.h"
#include "configure/ComboValue.h"
#include "configure/ConfigTable.h"
#include "configure/ConfigureFrameInterface.h"
#include "configure/DialogBand.h"
#include "platform/ScrollView.h"
#include "platform/TextFormat.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSScrollView.h"
#include "ui/BaseNSSwitch.h"
#include "ui/BaseNSText.h"
#include "ui/ComboItem.h"
#include "ui/GlobalFunctions.h"

using configure::AlarmTriggerForm;

namespace {
constexpr double kTriggerControlHeight = 30;
constexpr int kBoxesPerLine = 8;

// Rounds up to full lines: 8 boxes take one line, 9 take two and 0 take none.
int linesOf(int count) { return (count + kBoxesPerLine - 1) / kBoxesPerLine; }
// Null entries are skipped, so a position in the result need not be the same position in the
// items.
std::vector<int> valuesOf(const ComboItemArray& items) {
  std::vector<int> values;
  for (const auto& item : items) {
    if (item) values.push_back(item->m_iItemINTValue);
  }
  return values;
}
}  // namespace

// The arrays are kept by reference and must outlive the dialog, while the scope is copied. Both
// are set before the body runs, which Open relies on.
AlarmTriggerDialog::AlarmTriggerDialog(const platform::Rect& frame, AlarmDialogHost& host,
                                       configure::AlarmTriggerArrays& arrays, const AlarmTriggerForm::Scope& scope)
    : BaseSkinBgView(frame, true), m_host(host), m_arrays(arrays), m_scope(scope) {
  buildBand();
  // Open asks for a channel's preset and cruise values through these callbacks, so the form itself
  // needs no access to the frame.
  const auto form = AlarmTriggerForm::Open(
      m_arrays, m_scope, [this](int c) { return presetValues(c); }, [this](int c) { return cruiseValues(c); });
  buildBody(form);
}

AlarmTriggerDialog::~AlarmTriggerDialog() = default;

// Without a frame the channel simply has no presets; cruiseValues treats its list the same way.
std::vector<int> AlarmTriggerDialog::presetValues(int channel) const {
  ConfigureFrameInterface* frame = m_host.DialogFrame();
  return frame ? valuesOf(frame->GetChannelPresetArray(channel)) : std::vector<int>{};
}

std::vector<int> AlarmTriggerDialog::cruiseValues(int channel) const {
  ConfigureFrameInterface* frame = m_host.DialogFrame();
  return frame ? valuesOf(frame->GetChannelCruiseArray(channel)) : std::vector<int>{};
}

// Both buttons hand over to the host, and the dialog neither stores nor closes itself on a click.
// The host's handling of OK has to lead to Store for the edits to be kept.
void AlarmTriggerDialog::buildBand() {
  const auto buttons = DialogBand::Add(this, "Configure_Alarm_Trigger_OK", "Configure_Alarm_Trigger_Cancel");
  m_okButton = buttons.confirm;
  m_cancelButton = buttons.cancel;
  if (m_okButton) connect(m_okButton, &BaseNSButton::clicked, this, [this] { m_host.SaveTrigger(); });
  if (m_cancelButton) connect(m_cancelButton, &BaseNSButton::clicked, this, [this] { m_host.CancelTrigger(); });
}

// Must count exactly the lines buildBody uses, or the last ones fall outside the scrolled body.
// With all sections shown, 4 outputs and 16 channels, it gives 4 + 2 + 3 + 18 = 27.
int AlarmTriggerDialog::lineCount() const {
  int lines = 4;  // title, buzzer, full screen, e-mail
  if (m_scope.showsOutputs()) lines += 1 + linesOf(m_scope.m());
  if (m_scope.showsRecords()) lines += 1 + linesOf(m_scope.n());
  // Two lines for the section's label and the table's header, then one per channel.
  if (m_scope.showsPtz()) lines += 2 + m_scope.n();
  return lines;
}

void AlarmTriggerDialog::buildBody(const AlarmTriggerForm& form) {
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  const double w = bounds.width;
  const double visible = std::max(0.0, bounds.height - DialogBand::kHeight - 15);
  BaseNSScrollView* scroll = AddBaseScrollViewToView({20, 10, w - 40, visible}, 0, false, this);
  // Never lower than the visible part, so a short form still starts at the top. 27 lines need 27 *
  // 40 + 20 = 1100 points.
  const double contentHeight = std::max(visible, kLineHeight * lineCount() + 20);
  auto* body = new BaseView_UI({0, 0, w - 55, contentHeight});
  // Set before the sections are built, because buildBoxes and buildPtzTable measure their lines
  // down from it.
  m_bodyTop = contentHeight;
  const double bw = w - 55;
  int line = 0;
  auto y = [&](int l) { return contentHeight - 10 - kLineHeight * (l + 1); };
  auto label = [&](const QString& title) { AddLableToView({20, y(line), 220, kTriggerControlHeight}, title, 1, body); };

  // A scope for all sensors has no number to show; other sources count from 0 and are shown from
  // 1.
  const QString title =
      m_scope.source == AlarmTriggerForm::kAllSensors
          ? GlobalFunctions::GetLocalString("Configure_Alarm_Sensor_ChooseAll")
          : platform::TextFormat::fill(GlobalFunctions::GetLocalString("Configure_Alarm_Trigger_Channel"),
                                       {m_scope.source + 1});
  AddTitleLableToView({20, y(line), bw / 2, 24}, title, 1, body);
  AddSperatorLineToView({20, y(line) - 4, bw - 40, 2}, body);
  ++line;

  label(GlobalFunctions::GetLocalString("Configure_Alarm_Trigger_Buzzer"));
  // The label reads line by reference, so it has to be placed before line++ moves on, or text and
  // switch would land on different lines.
  m_buzz = AddBaseUISwitchToView({250, y(line++), BaseNSSwitch::kWidth, kTriggerControlHeight}, form.buzzer, 1, body);

  label(GlobalFunctions::GetLocalString("Configure_Alarm_Trigger_Show_FS"));
  // 0 stands for no full screen, so channels are numbered from 1 here, unlike the PTZ rows, which
  // are indexed from 0.
  ComboItemArray screens{ComboItem::make(GlobalFunctions::GetLocalString("Configure_Alarm_Trigger_FS_None"), 0)};
  for (int v = 1; v <= m_scope.n(); ++v) {
    screens.append(ComboItem::make(
        platform::TextFormat::fill(GlobalFunctions::GetLocalString("Configure_Alarm_Trigger_FS_Channel"), {v}), v));
  }
  m_fullscreen = AddComboToView({250, y(line++), 160, kTriggerControlHeight}, screens, 0, 1, body);
  if (m_fullscreen) m_fullscreen->SetIntVale(form.fullScreen);

  label(GlobalFunctions::GetLocalString("Configure_Alarm_Trigger_Email"));
  m_email = AddBaseUISwitchToView({250, y(line++), BaseNSSwitch::kWidth, kTriggerControlHeight}, form.email, 1, body);

  if (m_scope.showsOutputs()) {
    label(GlobalFunctions::GetLocalString("Configure_Alarm_Trigger_ToAlarmOut"));
    ++line;
    buildBoxes(body, line, m_scope.m(), form.outputBoxes, m_outputs);
  }
  if (m_scope.showsRecords()) {
    label(GlobalFunctions::GetLocalString("Configure_Alarm_Trigger_ToRecord"));
    ++line;
    buildBoxes(body, line, m_scope.n(), form.recordBoxes, m_records);
  }
  if (m_scope.showsPtz()) buildPtzTable(body, line, form);

  if (scroll) {
    scroll->setDocumentView(body);
    // The upper end of the body is its largest y, so this starts the view at the title.
    scroll->scrollPoint({0, contentHeight});
  }
}

// Bit k of checked ticks box k, which is labelled k + 1: a mask of 5 ticks boxes 1 and 3. Box 10
// (k = 9) is the second on the second line. On return, line is the first free one after the boxes.
void AlarmTriggerDialog::buildBoxes(BaseView_UI* body, int& line, int count, uint64_t checked,
                                    std::array<QPointer<BaseNSCheckBox>, kSlots>& boxes) {
  const double width = (platform::ViewFrame::bounds(body).width - 80) / kBoxesPerLine;
  const double top = m_bodyTop - 10;
  for (int k = 0; k < count && k < kSlots; ++k) {
    const int l = line + k / kBoxesPerLine;
    const double y = top - kLineHeight * (l + 1);
    boxes[static_cast<size_t>(k)] = AddCheckBoxToView({40 + (k % kBoxesPerLine) * width, y, width, kTriggerControlHeight},
                                                      QString::number(k + 1), (checked >> k) & 1, 1, body);
  }
  line += linesOf(count);
}

// Takes over at line and leaves it past the last row. The scope's n must not exceed kSlots, since
// each channel indexes the fixed control arrays.
void AlarmTriggerDialog::buildPtzTable(BaseView_UI* body, int& line, const AlarmTriggerForm& form) {
  const double tw = platform::ViewFrame::bounds(body).width - 40;
  const double top = m_bodyTop - 10;
  auto y = [&](int l) { return top - kLineHeight * (l + 1); };
  AddLableToView({20, y(line), 220, kTriggerControlHeight},
                 GlobalFunctions::GetLocalString("Configure_Alarm_Trigger_ToPtz"), 1, body);
  ++line;
  // The header on its line and a channel a line under it, straight in the
  // scrolled body.
  ConfigTable::Layout layout;
  layout.headerHeight = kTriggerControlHeight;
  // Rows as high as a form line keep the table in step with the one line per channel that
  // lineCount reserves.
  layout.rowHeight = kLineHeight;
  layout.lift = 0;
  layout.scrolled = false;
  layout.paleTitles = false;
  const ConfigTable table = ConfigTable::build(
      body, {20, y(line), tw, kTriggerControlHeight},
      {{GlobalFunctions::GetLocalString("Configure_Alarm_Trigger_Ptz_Channel"), tw * 0.3},
       {GlobalFunctions::GetLocalString("Configure_Alarm_Trigger_Ptz_Type"), tw * 0.35},
       {GlobalFunctions::GetLocalString("Configure_Alarm_Trigger_Ptz_NO"), tw * 0.35}},
      m_scope.n(), layout);
  ++line;
  const ComboItemArray types{
      ComboItem::make(GlobalFunctions::GetLocalString("Configure_Alarm_Trigger_Ptz_Type_NOTrigger"), 0),
      ComboItem::make(GlobalFunctions::GetLocalString("Configure_Alarm_Trigger_Ptz_Type_Preset"), 1),
      ComboItem::make(GlobalFunctions::GetLocalString("Configure_Alarm_Trigger_Ptz_Type_Cruise"), 2),
      ComboItem::make(GlobalFunctions::GetLocalString("Configure_Alarm_Trigger_Ptz_Type_Track"), 3)};
  for (int c = 0; c < m_scope.n(); ++c) {
    const auto slot = static_cast<size_t>(c);
    ++line;
    table.addRowTitle(c, QString::number(c + 1));
    // The tag carries the channel: 2203 belongs to channel 3, counted from 0. That lets one owner
    // serve all the type choosers.
    m_types[slot] = AddComboToView(table.cell(1, c, 10), types, 0, kTypeComboTag + c, body);
    m_numbers[slot] = AddComboToView(table.cell(2, c, 10), {}, 0, 1, body);
    if (m_types[slot]) {
      // The stored type is set before the delegate is attached, so filling in the form cannot be
      // reported as a change by the user.
      m_types[slot]->SetIntVale(form.ptzType[slot]);
      m_types[slot]->setDelegate(m_host.DialogComboOwner());
    }
    fillNumbers(c, form.ptzType[slot], form.ptzNumber[slot]);
    // fillNumbers already leaves the number chooser disabled for such a row; the type chooser is
    // locked here alone.
    if (m_scope.ptzRowDisabled(c)) {
      if (m_types[slot]) m_types[slot]->SetEnable(false);
      if (m_numbers[slot]) m_numbers[slot]->SetEnable(false);
    }
  }
}

// Rebuilds a channel's number list for a type and then selects a value. ChoicesFor decides which
// list applies, while the texts come from the frame; without a frame the preset and cruise lists
// stay empty.
void AlarmTriggerDialog::fillNumbers(int channel, int type, int selected) {
  BaseNSComboBox* combo = m_pTiggerNoCombo(channel);
  if (!combo) return;
  ConfigureFrameInterface* frame = m_host.DialogFrame();
  const auto choices = AlarmTriggerForm::ChoicesFor(type, presetValues(channel), cruiseValues(channel));
  ComboItemArray items;
  switch (choices.kind) {
    case AlarmTriggerForm::NumberChoices::kPresets:
      if (frame) items = frame->GetChannelPresetArray(channel);
      break;
    case AlarmTriggerForm::NumberChoices::kCruises:
      if (frame) items = frame->GetChannelCruiseArray(channel);
      break;
    // The last three kinds get a single entry of value 0. For a track the entry reads "1" but its
    // value is still 0.
    case AlarmTriggerForm::NumberChoices::kCruiseNone:
      items.append(ComboItem::make(GlobalFunctions::GetLocalString("Configure_Alarm_Trigger_Ptz_Cruise_None"), 0));
      break;
    case AlarmTriggerForm::NumberChoices::kTrack:
      items.append(ComboItem::make(QStringLiteral("1"), 0));
      break;
    case AlarmTriggerForm::NumberChoices::kEmpty:
      items.append(ComboItem::make(QString(), 0));
      break;
  }
  // The new items go in before a value is picked, and the text left from the former list is
  // cleared. The first item's value is set as a start, then selected is applied last.
  combo->SetItemArray(items);
  if (combo->comboText()) combo->comboText()->setStringValue(QString());
  combo->SetIntVale(items.isEmpty() ? 0 : items.front()->m_iItemINTValue);
  combo->SetIntVale(selected);
  // Both conditions are needed: a type with real choices must still not reopen a row the scope has
  // disabled.
  combo->SetEnable(choices.enabled && !m_scope.ptzRowDisabled(channel));
}

// The old number belonged to the former type, so the first value of the new type replaces it: with
// values 4 and 7 the chooser gets 4. An empty list gives 0. Once the type combos are detached this
// returns at once.
void AlarmTriggerDialog::TypeChanged(int channel) {
  BaseNSComboBox* type = m_pTiggerTypeCombo(channel);
  if (!type) return;
  const int t = type->GetIntValue();
  const auto choices = AlarmTriggerForm::ChoicesFor(t, presetValues(channel), cruiseValues(channel));
  fillNumbers(channel, t, choices.values.empty() ? 0 : choices.values.front());
}

// Runs over all slots whatever the scope shows; a box that was not built leaves its bit clear.
// Which parts of the form count is left to StoreInto, which receives the scope.
AlarmTriggerForm AlarmTriggerDialog::CurrentForm() const {
  AlarmTriggerForm form;
  form.buzzer = m_buzz && m_buzz->isOn();
  form.email = m_email && m_email->isOn();
  form.fullScreen = configure::comboIntValue(m_fullscreen);
  for (int k = 0; k < kSlots; ++k) {
    const auto slot = static_cast<size_t>(k);
    // The inverse of the test in buildBoxes: box k = 2 adds 4. The 1 has to be 64 bits wide before
    // the shift, as an int could not reach the upper slots.
    if (m_outputs[slot] && m_outputs[slot]->GetCheckState()) form.outputBoxes |= uint64_t{1} << k;
    if (m_records[slot] && m_records[slot]->GetCheckState()) form.recordBoxes |= uint64_t{1} << k;
    form.ptzType[slot] = configure::comboIntValue(m_types[slot]);
    form.ptzNumber[slot] = configure::comboIntValue(m_numbers[slot]);
  }
  return form;
}

// Reads the controls at the moment of the call, so edits need no tracking while the dialog is
// open.
void AlarmTriggerDialog::Store() {
  // Without its type combos the form no longer shows the PTZ actions.
  if (m_detached) return;
  CurrentForm().StoreInto(m_arrays, m_scope);
}

// The flag is raised first and for good, so a later Store leaves the arrays alone. The number
// combos stay in place, but their types can no longer be read.
void AlarmTriggerDialog::DetachTypeCombos() {
  m_detached = true;
  for (auto& combo : m_types) {
    if (!combo) continue;
    combo->setDelegate(nullptr);
    platform::ViewFrame::removeFromSuperview(combo);
    combo = nullptr;
  }
}

// This and the three accessors below give null for an index outside the slots, for a control the
// scope left out and for one already destroyed, so callers must test the result.
BaseNSCheckBox* AlarmTriggerDialog::m_pTiggerAlarmOut(int k) const {
  return k >= 0 && k < kSlots ? m_outputs[static_cast<size_t>(k)].data() : nullptr;
}
BaseNSCheckBox* AlarmTriggerDialog::m_pTiggerRecord(int k) const {
  return k >= 0 && k < kSlots ? m_records[static_cast<size_t>(k)].data() : nullptr;
}
BaseNSComboBox* AlarmTriggerDialog::m_pTiggerTypeCombo(int c) const {
  return c >= 0 && c < kSlots ? m_types[static_cast<size_t>(c)].data() : nullptr;
}
BaseNSComboBox* AlarmTriggerDialog::m_pTiggerNoCombo(int c) const {
  return c >= 0 && c < kSlots ? m_numbers[static_cast<size_t>(c)].data() : nullptr;
}
