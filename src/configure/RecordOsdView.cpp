/*
 * Shows for each channel whether the camera name and the time stamp are written into the picture,
 * with a button beside each that opens the position dialog. The boxes are filled from m_osd and
 * read back when saving, while positions go through m_dialog, which works on the same m_osd.
 * Button tags carry both the kind of overlay and the row, and PositonSetResponse decodes them. The
 * choose-all box switches between the channel rows and a last row at index n, through
 * CheckBoxNotify.
 */
#include "configure/RecordOsdView.h"

#include <algorithm>

#include "configure/ConfigTable.h"
#include "configure/RecordPageHost.h"
#include "platform/Fonts.h"
#include "platform/ViewFrame.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"

BaseNSButton* RecordOsdView::cameraButton(int c) const {
  // The upper bound is inclusive because the button arrays have one entry more than kMax, for the
  // last row; the box arrays do not.
  return c >= 0 && c <= kMax ? m_cameraButtons[static_cast<size_t>(c)].data() : nullptr;
}

BaseNSButton* RecordOsdView::timestampButton(int c) const {
  return c >= 0 && c <= kMax ? m_stampButtons[static_cast<size_t>(c)].data() : nullptr;
}

BaseNSButton* RecordOsdView::osdButton(BaseNSButton* button, int tag) {
  if (!button) return nullptr;
  button->setTag(tag);
  button->setTextColor(BaseView_UI::paleColor());
  // The button is also the context of the connection, so the connection ends with the button. The
  // lambda holds this view, which therefore has to outlive its buttons or at least their clicks.
  QObject::connect(button, &BaseNSButton::clicked, button, [this, button] { PositonSetResponse(button); });
  return button;
}

void RecordOsdView::SetupOSDUI(QWidget* content) {
  m_cameraChecks = m_stampChecks = {};
  m_cameraButtons = m_stampButtons = {};
  // Stored even when null: PositonSetResponse then ignores clicks, as it has nothing to open the
  // dialog in.
  m_content = content;
  if (!content) return;
  const platform::Rect bounds = platform::ViewFrame::bounds(content);
  const double w = bounds.width;
  const int n = m_host.RecordChannels();
  const double widths[5] = {0.1 * w, 0.2 * w, 0.25 * w, 0.2 * w, 0.25 * w};
  static const char* const kHeader[5] = {"Configure_Record_OSD_Channel", "Configure_Record_OSD_CameraName",
                                         "Configure_Record_OSD_CameraName_Pos", "Configure_Record_OSD_TimeStamp",
                                         "Configure_Record_OSD_TimeStamp_Pos"};
  QList<ConfigTable::Column> columns;
  for (int i = 0; i < 5; ++i) columns.append({GlobalFunctions::GetLocalString(kHeader[i]), widths[i]});
  // Row n, after the channels, is the one that sets them all.
  const ConfigTable table = ConfigTable::build(content, bounds, columns, n + 1);
  if (!table.valid()) return;
  QWidget* doc = table.document();
  // The boxes' squares, not their frames, centred in their columns.
  auto checkAt = [&](int column, int row, bool state) {
    const platform::Rect cell = table.cell(column, row, 0);
    return BaseView_UI::AddCheckBoxToView({cell.x + cell.width / 2 - 12, cell.y, 30, 30}, QString(), state, 1, doc);
  };
  const auto image = GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_btn_back"));
  auto buttonAt = [&](int column, int row, int tag) {
    return osdButton(BaseView_UI::AddButtonToView(table.centred(column, row, 90),
                                                  GlobalFunctions::GetLocalString("Configure_Record_OSD_Setting"),
                                                  image, image, tag, doc),
                     tag);
  };
  for (int c = 0; c < n; ++c) {
    const auto i = static_cast<size_t>(c);
    table.addRowNumber(c);
    // The low byte of bEnable is what counts: 0x0100 shows unticked, 0x0101 ticked.
    m_cameraChecks[i] = checkAt(1, c, (m_osd.m_CameraOSD[i].bEnable & 0xFF) != 0);
    // The tag is base plus row: row 4 gets 3004 here and 3104 for the time stamp. The bases are
    // 100 apart, so the two ranges stay distinct as long as the row index is below 100.
    m_cameraButtons[i] = buttonAt(2, c, kCameraButtonBase + c);
    m_stampChecks[i] = checkAt(3, c, (m_osd.m_TimestampOSD[i].bEnable & 0xFF) != 0);
    m_stampButtons[i] = buttonAt(4, c, kTimestampButtonBase + c);
    table.addRowLine(c);
  }
  // The last row's buttons follow the channels' in the same arrays, so the index moves with the
  // channel count: 3 with three channels. Its boxes have members of their own.
  const auto all = static_cast<size_t>(n);
  m_osdChooseAll =
      table.addChooseAll(n, GlobalFunctions::GetLocalString("Configure_Record_OSD_ChooseAll"), kChooseAllTag, this);
  m_cameraAll = checkAt(1, n, false);
  m_cameraButtons[all] = buttonAt(2, n, kCameraButtonBase + n);
  if (m_cameraButtons[all]) {
    QFont font = m_cameraButtons[all]->font();
    font.setPointSizeF(platform::Fonts::systemFont().pointSizeF() * 1.2);
    m_cameraButtons[all]->setFont(font);
  }
  m_stampAll = checkAt(3, n, false);
  m_stampButtons[all] = buttonAt(4, n, kTimestampButtonBase + n);
  // The last row starts shut; CheckBoxNotify opens it once the choose-all box is ticked.
  if (m_cameraAll) m_cameraAll->SetCheckEnable(false);
  if (m_stampAll) m_stampAll->SetCheckEnable(false);
  if (m_cameraButtons[all]) m_cameraButtons[all]->setEnabled(false);
  if (m_stampButtons[all]) m_stampButtons[all]->setEnabled(false);
}

void RecordOsdView::UpdateOSDUI() {
  // The dialog shares m_osd, so a position still pending in it is dropped before the records are
  // shown again.
  m_dialog.CancelSavePositon();
  for (int c = 0; c < m_host.RecordChannels(); ++c) {
    const auto i = static_cast<size_t>(c);
    if (m_cameraChecks[i]) m_cameraChecks[i]->SetCheckState((m_osd.m_CameraOSD[i].bEnable & 0xFF) != 0);
    if (m_stampChecks[i]) m_stampChecks[i]->SetCheckState((m_osd.m_TimestampOSD[i].bEnable & 0xFF) != 0);
  }
}

std::vector<std::pair<int, QWidget*>> RecordOsdView::itemControls() const {
  using configure::OsdRecords;
  std::vector<std::pair<int, QWidget*>> shown;
  // The channels' rows (the row for every channel has the position keys after them).
  for (size_t c = 0; c < static_cast<size_t>(std::clamp(m_host.RecordChannels(), 0, kMax)); ++c) {
    shown.insert(shown.end(), {{OsdRecords::kCameraItem, m_cameraChecks[c]},
                               {OsdRecords::kCameraItem, m_cameraButtons[c]},
                               {OsdRecords::kTimestampItem, m_stampChecks[c]},
                               {OsdRecords::kTimestampItem, m_stampButtons[c]}});
  }
  // The row for every channel sets the channels' own values.
  for (int item : QueryItems()) shown.emplace_back(item, m_osdChooseAll);
  return shown;
}

std::optional<std::vector<uint8_t>> RecordOsdView::SaveOSD() {
  // Has to come before saveBlock: the dialog works on m_osd, from which the block is made, so a
  // position still being edited would otherwise miss it.
  m_dialog.SavePosition();
  const int n = m_host.RecordChannels();
  const bool all = m_osdChooseAll && m_osdChooseAll->GetCheckState();
  std::vector<bool> stamps, cameras;
  for (int c = 0; c < n; ++c) {
    const auto i = static_cast<size_t>(c);
    // With choose-all ticked each channel takes the last row's boxes: four channels and a ticked
    // camera box give four times true, whatever their own boxes show. A missing box counts as
    // false.
    BaseNSCheckBox* stamp = all ? m_stampAll.data() : m_stampChecks[i].data();
    BaseNSCheckBox* camera = all ? m_cameraAll.data() : m_cameraChecks[i].data();
    stamps.push_back(stamp && stamp->GetCheckState());
    cameras.push_back(camera && camera->GetCheckState());
  }
  return m_osd.saveBlock(n, stamps, cameras);
}

void RecordOsdView::PositonSetResponse(BaseNSButton* button) {
  // One dialog at a time: a click while it is open does nothing.
  if (!button || !m_content || m_dialog.isOpen()) return;
  const int tag = button->tag();
  // Tags from 3000 to 3099 are camera names, the rest are taken as time stamps: 3002 is the camera
  // name of row 2, 3102 its time stamp.
  const bool camera = tag >= kCameraButtonBase && tag < kTimestampButtonBase;
  const int c = camera ? tag - kCameraButtonBase : tag - kTimestampButtonBase;
  // A row equal to the channel count is let through, since that is the last row's button.
  if (c < 0 || c > m_host.RecordChannels()) return;
  m_dialog.Open(m_content, camera, c);
}

void RecordOsdView::detach() {
  if (m_osdChooseAll) m_osdChooseAll->setDelegate(nullptr);
}

// Ticking the choose-all box shuts the channel rows and opens the last one; unticking does the
// reverse. The channels' own ticks are kept, so they show again unchanged.
void RecordOsdView::CheckBoxNotify(int32_t tag) {
  if (tag != kChooseAllTag || !m_osdChooseAll) return;
  const bool checked = m_osdChooseAll->GetCheckState();
  for (int c = 0; c < kMax; ++c) {
    const auto i = static_cast<size_t>(c);
    if (m_cameraChecks[i]) m_cameraChecks[i]->SetCheckEnable(!checked);
    if (m_stampChecks[i]) m_stampChecks[i]->SetCheckEnable(!checked);
  }
  const int n = m_host.RecordChannels();
  // Buttons are handled apart from the boxes because the last row's button sits at index n of the
  // same array and needs the opposite state.
  for (int c = 0; c <= n && c <= kMax; ++c) {
    const bool allRow = c == n;
    const auto i = static_cast<size_t>(c);
    if (m_cameraButtons[i]) m_cameraButtons[i]->setEnabled(allRow ? checked : !checked);
    if (m_stampButtons[i]) m_stampButtons[i]->setEnabled(allRow ? checked : !checked);
  }
  for (BaseNSCheckBox* box : {m_cameraAll.data(), m_stampAll.data()}) {
    if (!box) continue;
    box->SetCheckEnable(checked);
    // The last row's boxes follow the choose-all box: both become ticked when it is ticked and are
    // cleared when it is not, so an earlier choice there is lost.
    box->SetCheckState(checked);
  }
}
