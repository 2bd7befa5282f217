/*
 * Builds, refills and saves a table with a row for each channel, a last row that stands for all
 * channels, and a recycle switch above it. Values go from m_basics into the widgets in
 * SetupRecordBasicUI and UpdateRecordBasicUI, and come back in SaveRecordBasic, which reads the
 * widgets and has m_basics make the block. The choose-all box decides which rows can be edited:
 * its notice reaches CheckBoxNotify, which turns the channel rows and the last row on and off in
 * opposition. Setup has to run first, since the other methods work on the controls it leaves
 * behind and skip those that are null.
 */
#include "configure/RecordBasicView.h"

#include <algorithm>

#include "configure/ComboValue.h"
#include "configure/ConfigTable.h"
#include "configure/ConfigureFrameInterface.h"
#include "configure/RecordPageHost.h"
#include "configure/records/DeviceCapabilities.h"
#include "platform/ViewFrame.h"
#include "ui/BaseView_UI.h"
#include "ui/ComboItem.h"
#include "ui/GlobalFunctions.h"

using configure::ConfigSelector;
using configure::RecordBasicRecords;

namespace {
ComboItemArray recordBasicItems(const ConfigSelector::Choices& choices) {
  ComboItemArray items;
  for (const auto& c : choices) {
    // The value is passed twice cut to 32 bits and once whole. A value past 2147483647 would
    // change in the first two, so the rows select by the whole one, through SetLongLongValue.
    items.append(ComboItem::make(c.title, static_cast<int32_t>(c.value), static_cast<int32_t>(c.value), c.value));
  }
  return items;
}

void showRecordBasicValue(BaseNSComboBox* box, int64_t value) {
  if (box) box->SetLongLongValue(value);
}
}  // namespace

void RecordBasicView::SetupRecordBasicUI(QWidget* content) {
  // The row arrays are emptied before the early returns, so that a setup that stops halfway leaves
  // null entries and not controls of an earlier build.
  m_recordChecks = {};
  m_audioChecks = {};
  m_preCombos = m_postCombos = m_expiryCombos = {};
  ConfigureFrameInterface* frame = m_host.RecordFrame();
  if (!content || !frame) return;
  const platform::Rect bounds = platform::ViewFrame::bounds(content);
  const double w = bounds.width;
  const int n = m_host.RecordChannels();
  const int a = m_host.RecordAudioChannels();
  constexpr double kRecycleHeight = 100;
  auto* framed = new QWidget(content);
  // The top 100 units of content stay free for the recycle switch and the table takes the rest: a
  // content 600 high gives a table 500 high that starts at y = 100.
  platform::ViewFrame::setFrame(framed, {0, kRecycleHeight, w, bounds.height - kRecycleHeight});
  framed->show();
  BaseView_UI::SetViewToCornerView(framed);
  // The six shares add up to the whole width: 0.1 + 0.1 + 0.1 + 0.2 + 0.24 + 0.26 = 1.
  const double widths[6] = {0.1 * w, 0.1 * w, 0.1 * w, 0.2 * w, 0.24 * w, 0.26 * w};
  static const char* const kHeader[6] = {"Configure_Record_RB_Channel",     "Configure_Record_RB_Record",
                                         "Configure_Record_RB_Audio",       "Configure_Record_RB_PreRECTime",
                                         "Configure_Record_RB_PostRECTime", "Configure_Record_RB_ExpireTime"};
  QList<ConfigTable::Column> columns;
  for (int i = 0; i < 6; ++i) columns.append({GlobalFunctions::GetLocalString(kHeader[i]), widths[i]});
  // One row more than there are channels: rows 0 to n - 1 are the channels, row n sets them all.
  const ConfigTable table = ConfigTable::build(framed, platform::ViewFrame::bounds(framed), columns, n + 1);
  if (!table.valid()) return;
  QWidget* doc = table.document();
  // The pre-record choices depend on the longest time the device reports; the other two lists are
  // the same for each device. Each list is built once and shared by all rows of its column.
  const auto pre = recordBasicItems(RecordBasicRecords::preRecordItems(frame->capabilities().m_lPreRecordMaxTime()));
  const auto post = recordBasicItems(RecordBasicRecords::postRecordItems());
  const auto expiry = recordBasicItems(RecordBasicRecords::expiryItems());
  // The boxes' squares, not their frames, centred in their columns.
  auto checkAt = [&](int column, int row, bool state) {
    const platform::Rect cell = table.cell(column, row, 0);
    // In a cell 100 wide the frame starts 38 from the cell's left edge and ends at 68, so the
    // frame itself sits 3 to the right of the middle.
    return BaseView_UI::AddCheckBoxToView({cell.x + cell.width / 2 - 12, cell.y, 30, 30}, QString(), state, 1, doc);
  };
  auto comboAt = [&](int column, int row, const ComboItemArray& items) {
    BaseNSComboBox* box = BaseView_UI::AddComboToView(table.cell(column, row, 10), items, 0, 1, doc);
    if (box) box->setTag(1);
    return box;
  };
  for (int c = 0; c < n; ++c) {
    const auto row = m_basics.row(c);
    table.addRowNumber(c);
    const auto i = static_cast<size_t>(c);
    m_recordChecks[i] = checkAt(1, c, row.record);
    // Channels past the audio count get no audio box and their entry stays null. With 8 channels
    // and 4 audio inputs, rows 4 to 7 have none, and SaveRecordBasic reads them as unticked.
    if (c < a) m_audioChecks[i] = checkAt(2, c, row.audio);
    m_preCombos[i] = comboAt(3, c, pre);
    showRecordBasicValue(m_preCombos[i], row.pre);
    m_postCombos[i] = comboAt(4, c, post);
    showRecordBasicValue(m_postCombos[i], row.post);
    m_expiryCombos[i] = comboAt(5, c, expiry);
    showRecordBasicValue(m_expiryCombos[i], row.expiry);
    table.addRowLine(c);
  }
  m_recordChooseAll =
      table.addChooseAll(n, GlobalFunctions::GetLocalString("Configure_Record_RB_ChooseAll"), kChooseAllTag, this);
  m_recordAll = checkAt(1, n, true);
  m_audioAll = checkAt(2, n, true);
  m_preAll = comboAt(3, n, pre);
  // The last row belongs to no channel and has no stored values, so it starts from fixed ones: 10
  // before, 30 after, and both of its boxes ticked.
  showRecordBasicValue(m_preAll, 10);
  m_postAll = comboAt(4, n, post);
  showRecordBasicValue(m_postAll, 30);
  m_expiryAll = comboAt(5, n, expiry);
  // Starts with the channel rows open and the last row shut. It has to come after all the controls
  // exist, since it skips null ones.
  setRecordRowsEnabled(true);

  BaseView_UI::AddTitleLableToView({10, kRecycleHeight - 40, w / 2, 30},
                                   GlobalFunctions::GetLocalString("Configure_Record_RB_RecycleRecord"), 1, content);
  BaseView_UI::AddSperatorLineToView({10, kRecycleHeight - 44, w - 20, 2}, content);
  BaseView_UI::AddLableToView({30, 10, w / 3, 30}, GlobalFunctions::GetLocalString("Configure_Record_RB_RecycleRecord"),
                              1, content);
  // The low byte alone decides the switch: 0x0101 shows on, 0x0100 shows off. UpdateRecordBasicUI
  // uses the same mask.
  m_recycle = BaseView_UI::AddBaseUISwitchToView({w / 3 + 40, 10, 200, 30}, (m_basics.m_lRecyleRecord & 0xFF) != 0, 1,
                                                 content);
}

std::vector<std::pair<int, QWidget*>> RecordBasicView::itemControls() const {
  using configure::RecordBasicRecords;
  // Pairs may hold a null control: rows beyond the channel count and missing audio boxes are
  // listed all the same.
  std::vector<std::pair<int, QWidget*>> shown{{RecordBasicRecords::kRecycleItem, m_recycle}};
  for (size_t c = 0; c < kMax; ++c) {
    shown.insert(shown.end(), {{RecordBasicRecords::kRecordItem, m_recordChecks[c]},
                               {RecordBasicRecords::kAudioItem, m_audioChecks[c]},
                               {RecordBasicRecords::kPreItem, m_preCombos[c]},
                               {RecordBasicRecords::kPostItem, m_postCombos[c]},
                               {RecordBasicRecords::kExpiryItem, m_expiryCombos[c]}});
  }
  // The row for every channel sets the channels' own values (of the
  // columns it has: a recorder without audio inputs has no audio item).
  for (int item : {RecordBasicRecords::kRecordItem, RecordBasicRecords::kAudioItem, RecordBasicRecords::kPreItem,
                   RecordBasicRecords::kPostItem, RecordBasicRecords::kExpiryItem}) {
    // Looks for at least one real control of the item. On a recorder with no audio inputs all
    // audio entries are null, so the choose-all box is not tied to the audio item.
    const bool rows = std::any_of(shown.begin(), shown.end(), [item](const auto& c) { return c.first == item && c.second; });
    if (rows) shown.emplace_back(item, m_recordChooseAll);
  }
  return shown;
}

// With rows true the channel rows can be edited and the last row cannot; with false it is the
// other way round. One flag drives both, so the two are never open together. Values are left as
// they are.
void RecordBasicView::setRecordRowsEnabled(bool rows) {
  for (int c = 0; c < kMax; ++c) {
    const auto i = static_cast<size_t>(c);
    if (m_recordChecks[i]) m_recordChecks[i]->SetCheckEnable(rows);
    if (m_audioChecks[i]) m_audioChecks[i]->SetCheckEnable(rows);
    for (BaseNSComboBox* box : {m_preCombos[i].data(), m_postCombos[i].data(), m_expiryCombos[i].data()}) {
      if (box) box->SetEnable(rows);
    }
  }
  if (m_recordAll) m_recordAll->SetCheckEnable(!rows);
  if (m_audioAll) m_audioAll->SetCheckEnable(!rows);
  for (BaseNSComboBox* box : {m_preAll.data(), m_postAll.data(), m_expiryAll.data()}) {
    if (box) box->SetEnable(!rows);
  }
}

// Writes the stored values into the controls that already exist and builds nothing. The last row
// and the choose-all box keep what the operator set.
void RecordBasicView::UpdateRecordBasicUI() {
  for (int c = 0; c < m_host.RecordChannels(); ++c) {
    const auto row = m_basics.row(c);
    const auto i = static_cast<size_t>(c);
    if (m_recordChecks[i]) m_recordChecks[i]->SetCheckState(row.record);
    if (m_audioChecks[i]) m_audioChecks[i]->SetCheckState(row.audio);
    showRecordBasicValue(m_preCombos[i], row.pre);
    showRecordBasicValue(m_postCombos[i], row.post);
    showRecordBasicValue(m_expiryCombos[i], row.expiry);
  }
  if (m_recycle) m_recycle->setOn((m_basics.m_lRecyleRecord & 0xFF) != 0);
}

std::optional<std::vector<uint8_t>> RecordBasicView::SaveRecordBasic() {
  if (!m_host.RecordFrame()) return std::nullopt;
  using configure::comboLongValue;
  // A missing box counts as unticked, so rows always has n entries and index c stays channel c.
  auto checked = [](BaseNSCheckBox* box) { return box && box->GetCheckState(); };
  const int n = m_host.RecordChannels();
  std::vector<RecordBasicRecords::Row> rows;
  for (int c = 0; c < n; ++c) {
    const auto i = static_cast<size_t>(c);
    rows.push_back({checked(m_recordChecks[i]), checked(m_audioChecks[i]), comboLongValue(m_preCombos[i]),
                    comboLongValue(m_postCombos[i]), comboLongValue(m_expiryCombos[i])});
  }
  const RecordBasicRecords::Row all{checked(m_recordAll), checked(m_audioAll), comboLongValue(m_preAll),
                                    comboLongValue(m_postAll), comboLongValue(m_expiryAll)};
  // Both the channel rows and the last row are handed over, with the state of the choose-all box;
  // which of them counts is settled in saveBlock.
  return m_basics.saveBlock(n, m_host.RecordAudioChannels(), rows, all, checked(m_recordChooseAll),
                           m_recycle && m_recycle->isOn());
}

void RecordBasicView::detach() {
  // The box was given this view as its delegate in setup; clearing that lets the box outlive the
  // view without calling into it.
  if (m_recordChooseAll) m_recordChooseAll->setDelegate(nullptr);
}

void RecordBasicView::CheckBoxNotify(int32_t tag) {
  // A ticked box shuts the channel rows and opens the last row. Other tags are ignored.
  if (tag == kChooseAllTag && m_recordChooseAll) setRecordRowsEnabled(!m_recordChooseAll->GetCheckState());
}
