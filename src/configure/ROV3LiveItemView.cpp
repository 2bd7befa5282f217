/*
 * Shows one table row per channel, with a show-name box and a name edit, and a last row that sets
 * one show-name choice for them all. Device replies are read into m_settings; the first SetupUI
 * after that builds the table from it, and later ones only refill the controls. Edits stay in the
 * controls until SaveBlock copies them back into m_settings and packs them. Loops over channels
 * are bounded by channelCount, and the controls are held by QPointer, so a missing one reads as
 * null.
 */
#include "configure/ROV3LiveItemView.h"

#include "configure/ConfigTable.h"
#include "configure/ConfigureFrameInterface.h"
#include "configure/records/ConfigureLog.h"
#include "configure/records/DeviceCapabilities.h"
#include "pages/ReplyBytes.h"
#include "platform/ViewFrame.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"

#include <algorithm>

using configure::LiveSettings;

namespace {
constexpr double kLiveLeft = 40;
constexpr double kLiveRowHeight = 30;

}  // namespace

ROV3LiveItemView::ROV3LiveItemView(const platform::Rect& frame) : ConfigureItemBaseView(frame) {}

ROV3LiveItemView::~ROV3LiveItemView() { qCInfo(lcConfigure) << "Live delloc"; }

// Keeps the count within the fixed arrays of kMaxChannels entries: a device that reports 40
// channels gets 32 rows, and a negative count or a page without a parent gets none.
int ROV3LiveItemView::channelCount() const {
  const long count = m_Parent() ? m_Parent()->m_lVideoChannelCount() : 0;
  return static_cast<int>(std::clamp<long>(count, 0, LiveSettings::kMaxChannels));
}

// Null has two meanings here: the index is out of range, or that row's box was not built or is
// already destroyed. Callers must test the result.
BaseNSCheckBox* ROV3LiveItemView::m_pShowNameCheck(int channel) const {
  return channel >= 0 && channel < LiveSettings::kMaxChannels ? m_showName[static_cast<size_t>(channel)].data()
                                                               : nullptr;
}

BaseNSLimitText* ROV3LiveItemView::m_pNameEdit(int channel) const {
  return channel >= 0 && channel < LiveSettings::kMaxChannels ? m_nameEdit[static_cast<size_t>(channel)].data()
                                                               : nullptr;
}

void ROV3LiveItemView::QueryConfigureItem(bool defaults) {
  if (m_Parent()) m_Parent()->QuertyConfigureItem(LiveSettings::queryList(), defaults);
}

// Only stores the values. The controls change later, in SetupUI or UpdateUI.
void ROV3LiveItemView::OnConfigureCommand(int item, const uint8_t* data, int length, int /*number*/) {
  m_settings.read(item, replyBytes(data, length));
}

void ROV3LiveItemView::SetupUI() {
  // The rest of a reply refills the table built from its first block.
  if (m_content) {
    UpdateUI();
    return;
  }
  CreateUI();
}

// Vertical positions count upwards from the bottom edge. With a height of 600 and m_fTopPosition
// at 50, the title sits at 510, the line at 506, and y drops to 470; the table then starts at 20
// and is 480 high, so its top edge is at 500, just under the line.
void ROV3LiveItemView::CreateUI() {
  if (m_content) return;
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  const double w = bounds.width - 2 * kLiveLeft;
  double y = bounds.height - m_fTopPosition - 10 - kLiveRowHeight;
  AddTitleLableToView({kLiveLeft, y, w / 2, kLiveRowHeight}, GlobalFunctions::GetLocalString("Configure_Live_Title"), 1,
                      this);
  AddSperatorLineToView({kLiveLeft, y - 4, w, 2}, this);
  y -= kLiveRowHeight + 10;
  const int n = channelCount();
  ConfigTable::Layout layout;
  layout.headerHeight = kLiveRowHeight;
  layout.rowHeight = kRowSpacing;
  layout.controlHeight = kLiveRowHeight;
  layout.lift = 0;
  layout.background = Qt::transparent;
  layout.documentInset = 15;  // the scroller's room
  layout.bottomRoom = 10;
  m_content = new BaseView_UI(platform::Rect{});
  // Asks for n + 1 rows: the channels take rows 0 to n - 1, and row n holds the two boxes that act
  // on all of them.
  const ConfigTable table = ConfigTable::build(
      this, {kLiveLeft, 20, w, y - 20 + kLiveRowHeight},
      {{GlobalFunctions::GetLocalString("Configure_Live_Channel"), w * 0.2},
       {GlobalFunctions::GetLocalString("Configure_Live_ShowName"), w * 0.3},
       {GlobalFunctions::GetLocalString("Configure_Live_CamearName"), w * 0.5}},
      n + 1, layout, m_content);
  const double cw = table.documentWidth();
  const uint32_t nameMax = m_Parent() ? m_Parent()->capabilities().m_lChannelNameMaxLen() : 0;
  for (int c = 0; c < n; ++c) {
    const double ry = table.rowY(c);
    AddLableToView({10, ry, cw * 0.2 - 10, kLiveRowHeight}, QString::asprintf("%d", c + 1), 1, m_content);
    // Channel boxes carry the tags 1000 to 1031 at most, which stay clear of 2000 and 2001 used by
    // the last row.
    m_showName[static_cast<size_t>(c)] =
        AddCheckBoxToView({cw * 0.2 + 10, ry, 30, kLiveRowHeight}, QString(), m_settings.m_bShowCameraName[c] != 0,
                          kChannelBoxTag + c, m_content);
    if (auto* box = m_showName[static_cast<size_t>(c)].data()) box->setDelegate(this);
    m_nameEdit[static_cast<size_t>(c)] = AddSpecialEditToView({cw * 0.5, ry + 3, cw * 0.45, kLiveRowHeight - 6},
                                                              m_settings.m_CameraName[c], QString(), 1, m_content);
    if (auto* edit = m_nameEdit[static_cast<size_t>(c)].data()) {
      // The limit is unsigned but the edit takes a signed one, so it is capped at the largest
      // int32_t; a larger value would turn negative in the cast.
      edit->SetupLengthLimit(0, static_cast<int32_t>(std::min<uint32_t>(nameMax, 0x7FFFFFFF)));
    }
    showsItem(LiveSettings::kShowNames, m_showName[static_cast<size_t>(c)]);
    showsItem(LiveSettings::kNames, m_nameEdit[static_cast<size_t>(c)]);
    table.addRowLine(c, -4);
  }
  const double allY = table.rowY(n);
  m_chooseAll =
      AddCheckBoxToView({10, allY, cw * 0.2, kLiveRowHeight}, GlobalFunctions::GetLocalString("Configure_Live_All"),
                        false, kChooseAllTag, m_content);
  if (m_chooseAll) m_chooseAll->setDelegate(this);
  // The choice for every channel is the channels' own.
  showsItem(LiveSettings::kShowNames, m_chooseAll);
  m_showNameAll = AddCheckBoxToView({cw * 0.2 + 10, allY, 30, kLiveRowHeight}, QString(), false, kShowNameAllTag, m_content);
  if (m_showNameAll) {
    // Starts disabled because the choose-all box starts unchecked; CheckBoxNotify enables it when
    // that box is ticked.
    m_showNameAll->SetCheckEnable(false);
    m_showNameAll->setDelegate(this);
  }
}

// Fresh device values end any choice for all channels, so the last row goes back to unchecked and
// the channel boxes are enabled again, the same state CheckBoxNotify sets for an unticked
// choose-all box.
void ROV3LiveItemView::UpdateUI() {
  for (int c = 0; c < channelCount(); ++c) {
    if (auto* box = m_pShowNameCheck(c)) {
      box->SetCheckEnable(true);
      box->SetCheckState(m_settings.m_bShowCameraName[c] != 0);
    }
    if (auto* edit = m_pNameEdit(c)) {
      edit->setText(m_settings.m_CameraName[c].isNull() ? QStringLiteral("") : m_settings.m_CameraName[c]);
    }
  }
  if (m_chooseAll) m_chooseAll->SetCheckState(false);
  if (m_showNameAll) {
    m_showNameAll->SetCheckState(false);
    m_showNameAll->SetCheckEnable(false);
  }
}

// Acts on the choose-all box alone; the other boxes are simply read when saving. Either the
// channel boxes or the single show-name box can be used, not both, which matches the source
// SaveBlock reads from.
void ROV3LiveItemView::CheckBoxNotify(int32_t tag) {
  if (tag != kChooseAllTag || !m_chooseAll) return;
  const bool all = m_chooseAll->GetCheckState();
  for (int c = 0; c < channelCount(); ++c) {
    if (auto* box = m_pShowNameCheck(c)) box->SetCheckEnable(!all);
  }
  if (!m_showNameAll) return;
  m_showNameAll->SetCheckEnable(all);
  // The shared choice starts unticked each time, so ticking choose-all and saving without touching
  // it turns the name off for every channel.
  if (all) m_showNameAll->SetCheckState(false);
}

void ROV3LiveItemView::DefaultResponse() { QueryConfigureItem(true); }

// Copies the controls into m_settings channel by channel and stops at the first blank name. A
// refusal at the third channel has therefore already stored the first three channels' values,
// while the later ones keep their old ones.
PageSaveBlock ROV3LiveItemView::SaveBlock() {
  if (!m_content) return PageSaveBlock::unwritable();
  const int n = channelCount();
  const bool all = m_chooseAll && m_chooseAll->GetCheckState();
  std::vector<QString> names;
  std::vector<bool> shown;
  for (int c = 0; c < n; ++c) {
    const auto* edit = m_pNameEdit(c);
    // With choose-all ticked, each channel takes its value from the one shared box, and the
    // channel's own box is ignored even though it still shows its old state.
    const auto* box = all ? m_showNameAll.data() : m_pShowNameCheck(c);
    m_settings.m_CameraName[c] = edit ? edit->getText() : QString();
    m_settings.m_bShowCameraName[c] = box && box->GetCheckState() ? 1 : 0;
    // isEmpty is also true for a null string, so a channel whose edit is missing is refused like a
    // blank one.
    if (m_settings.m_CameraName[c].isEmpty()) return PageSaveBlock::refused("Configure_Live_ChannelNameBlank");
    names.push_back(m_settings.m_CameraName[c]);
    shown.push_back(m_settings.m_bShowCameraName[c] != 0);
  }
  return PageSaveBlock::of(LiveSettings::saveBlock(names, shown));
}

// Takes this page out of the boxes as their delegate, so they no longer call back into it. The
// name edits were not given one.
void ROV3LiveItemView::DoCloseWork() {
  for (auto& box : m_showName) {
    if (box) box->setDelegate(nullptr);
  }
  if (m_chooseAll) m_chooseAll->setDelegate(nullptr);
  if (m_showNameAll) m_showNameAll->setDelegate(nullptr);
}
