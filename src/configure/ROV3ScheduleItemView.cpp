/*
 * Edits week schedules for three entries, one channel at a time, with the records kept in m_held
 * until they are saved. A reply fills m_held, SetupUI draws the picked channel's record on the
 * seven bars, and the operator's edits exist only in the bars until a channel change, a copy or a
 * save samples them back. m_lastChannel names the channel whose week the bars show, so that
 * ComboBoxNotify can store that week before drawing the next. As long as no reply is held, no
 * record is drawn, copied or saved.
 */
#include "configure/ROV3ScheduleItemView.h"

#include "configure/ComboValue.h"
#include "configure/ConfigureFrameInterface.h"
#include "configure/WeekScheduleBars.h"
#include "configure/records/ConfigPageTag.h"
#include "configure/records/ConfigureLog.h"
#include "pages/ReplyBytes.h"
#include "platform/Fonts.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSSchedule.h"
#include "ui/ComboItem.h"
#include "ui/GlobalFunctions.h"

using configure::ConfigPageTag;
using configure::_week_schedule;

namespace {
constexpr int kFirstItem = 1281;
constexpr double kScheduleLeft = 40;
constexpr double kBarLeft = 120;
constexpr double kScheduleRowHeight = 30;

}  // namespace

// The three entries map to consecutive items: 13 gives 1281, 14 gives 1282 and 15 gives 1283. The
// result 0 means no item, and QueryConfigureItem and ShowSubItem test for it.
int ROV3ScheduleItemView::itemOf(int entry) {
  if (entry < ConfigPageTag::ScheduleRecord || entry > ConfigPageTag::ScheduleSensor) return 0;
  return kFirstItem + entry - ConfigPageTag::ScheduleRecord;
}

ROV3ScheduleItemView::ROV3ScheduleItemView(const platform::Rect& frame) : ConfigureItemBaseView(frame) {
  m_iSelectSubItem = ConfigPageTag::ScheduleRecord;
}

ROV3ScheduleItemView::~ROV3ScheduleItemView() { qCInfo(lcConfigure) << "schedule delloc"; }

// Without a frame this is 0; InitUI then builds an empty channel list and a copy list holding just
// the entry for all channels.
long ROV3ScheduleItemView::channelCount() const { return m_Parent() ? m_Parent()->m_lVideoChannelCount() : 0; }

// Null for a day outside 0 to 6, and also before InitUI has made the bars.
BaseNSSchedule* ROV3ScheduleItemView::m_pScheduleView(int day) const {
  return day >= 0 && day < kDays ? m_bars[static_cast<size_t>(day)].data() : nullptr;
}

void ROV3ScheduleItemView::InitUI() {
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  const double w = bounds.width;
  const double h = bounds.height;
  const double right = w - kScheduleLeft;
  // Coordinates grow upward from the bottom edge, so each further row is reached by lowering y.
  double y = h - m_fTopPosition - 10 - kScheduleRowHeight;
  m_title = AddTitleLableToView({kScheduleLeft, y, w / 2, kScheduleRowHeight},
                                GlobalFunctions::GetLocalString("Configure_Schedule_Title"), 1, this);
  AddSperatorLineToView({kScheduleLeft, y - 4, w - 2 * kScheduleLeft, 2}, this);

  y -= kScheduleRowHeight + 15;
  AddLableToView({kScheduleLeft + 20, y, w / 3, kScheduleRowHeight},
                 GlobalFunctions::GetLocalString("Configure_Schedule_ChooseChannel"), 1, this);
  const long count = channelCount();
  ComboItemArray channels;
  // The label counts from 1 but the value from 0, so the first channel shows 1 and yields 0, the
  // index m_held is addressed with. The localized text itself serves as the format string, so a
  // translation may hold one int conversion and no other.
  for (int c = 0; c < count; ++c) {
    channels.append(ComboItem::make(
        QString::asprintf(qPrintable(GlobalFunctions::GetLocalString("Configure_Schedule_ChannelFormat")), c + 1), c));
  }
  m_channelCombo = AddComboToView({right - 160, y, 160, kScheduleRowHeight}, channels, 0, kChannelComboTag, this);
  if (m_channelCombo) {
    m_channelCombo->setTag(kChannelComboTag);
    m_channelCombo->setDelegate(this);
  }

  // Bars follow the page's height.
  const double u = 30.0 * h / 848.0;
  const bool tall = h > 640;
  // A step is one bar plus its gap of 10 or 5. At h = 848, u is 30, bars are 60 high and steps 70,
  // so seven days take 490. At h = 600, u is about 21.2, bars are about 25.5 and steps about 30.5.
  const double barHeight = tall ? 2 * u : 1.2 * u;
  const double step = tall ? 2 * u + 10 : 1.2 * u + 5;
  y -= 30;
  AddTimeLableToView({kBarLeft, y, right - kBarLeft, 24}, this);
  // The position in this list is the index into m_bars, so day 0 is Sunday. Reordering it would
  // put the labels beside the wrong bars.
  static const char* const kDayKeys[kDays] = {"Configure_Schedule_Week_Sun", "Configure_Schedule_Week_Mon",
                                              "Configure_Schedule_Week_Tue", "Configure_Schedule_Week_Wed",
                                              "Configure_Schedule_Week_Thu", "Configure_Schedule_Week_Fri",
                                              "Configure_Schedule_Week_Sat"};
  for (int d = 0; d < kDays; ++d) {
    y -= step;
    // The offset centres the 30-high label on its bar: 15 up for a bar of 60, slightly down for
    // one lower than 30.
    AddLableToView({kScheduleLeft + 20, y + (barHeight - kScheduleRowHeight) / 2, kBarLeft - kScheduleLeft - 20,
                    kScheduleRowHeight},
                   GlobalFunctions::GetLocalString(kDayKeys[d]), 1, this);
    BaseNSSchedule* bar = AddScheduleToView({kBarLeft, y, right - kBarLeft, barHeight}, 1, this);
    if (bar) bar->SetTouchEnable(true);
    m_bars[static_cast<size_t>(d)] = bar;
  }

  y -= kScheduleRowHeight + 20;
  AddTitleLableToView({kScheduleLeft, y, w / 2, kScheduleRowHeight},
                      GlobalFunctions::GetLocalString("Configure_Schedule_Copy_Set"), 1, this);
  AddSperatorLineToView({kScheduleLeft, y - 4, w - 2 * kScheduleLeft, 2}, this);
  BaseNSButton* copy =
      AddButtonToView({right - 90, y, 90, 31}, GlobalFunctions::GetLocalString("Configure_Schedule_Copy_Action"),
                      GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_btn_back")),
                      GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_btn_back")), 0, this);
  if (copy) {
    // Light bold text, as on every key of this dark face.
    copy->setTextColor(QColor::fromRgbF(0.855f, 0.855f, 0.855f));
    copy->setFont(platform::Fonts::boldSystemFont());
    connect(copy, &BaseNSButton::clicked, this, [this] { CopyResponse(); });
  }

  y -= kScheduleRowHeight + 15;
  AddLableToView({kScheduleLeft + 20, y, w / 3, kScheduleRowHeight},
                 GlobalFunctions::GetLocalString("Configure_Schedule_Copy_Apply"), 1, this);
  ComboItemArray targets;
  targets.append(ComboItem::make(GlobalFunctions::GetLocalString("Configure_Schedule_Copy_All"), 0));
  // Here the value is the channel's number, since 0 already stands for all channels; CopyResponse
  // subtracts 1 to get the index.
  for (int k = 1; k <= count; ++k) {
    targets.append(ComboItem::make(
        QString::asprintf(qPrintable(GlobalFunctions::GetLocalString("Configure_Schedule_Copy_ChannelFormat")), k), k));
  }
  m_copyCombo = AddComboToView({right - 160, y, 160, kScheduleRowHeight}, targets, 0, kCopyComboTag, this);
  if (m_copyCombo) {
    m_copyCombo->setTag(kCopyComboTag);
    m_copyCombo->SetPopoverUpShow();
    m_copyCombo->setDelegate(this);
  }
}

void ROV3ScheduleItemView::ShowSubItem(int tag) {
  // Another entry's records never show, nor go back, under this entry's id.
  if (tag != m_iSelectSubItem) {
    m_held.clear();
    WeekScheduleBars::Draw(m_bars, {});
  }
  m_iSelectSubItem = tag;
  // A tag without an item keeps the old title, and the query below then sends nothing.
  if (itemOf(tag) && m_title) m_title->setStringValue(GlobalFunctions::GetLocalString(ConfigPageTag::titleKey(tag)));
  if (m_copyCombo) m_copyCombo->SetIntVale(0);
  QueryConfigureItem(false);
}

void ROV3ScheduleItemView::QueryConfigureItem(bool defaults) {
  const int item = itemOf(m_iSelectSubItem);
  if (item && m_Parent()) m_Parent()->QuertyConfigureItem({item}, defaults);
}

void ROV3ScheduleItemView::OnConfigureCommand(int item, const uint8_t* data, int length, int /*number*/) {
  // A late reply for the entry just left must not be taken for the records of the one now shown.
  if (item != itemOf(m_iSelectSubItem)) return;
  m_held.replace(replyBytes(data, length), channelCount());
}

void ROV3ScheduleItemView::SetupUI() {
  if (!m_held.hasReply()) return;
  // Set together with the drawing, so that m_lastChannel and the bars agree. The bars are redrawn
  // from m_held, and UpdateUI comes this way too.
  m_lastChannel = configure::comboIntValue(m_channelCombo);
  UpdateContent(m_lastChannel);
}

void ROV3ScheduleItemView::UpdateUI() { SetupUI(); }

// Leaves m_lastChannel alone. A caller sets it to the same channel, or the next change would store
// these bars under another one.
void ROV3ScheduleItemView::UpdateContent(int channel) { WeekScheduleBars::Draw(m_bars, m_held.record(channel)); }

_week_schedule::Week ROV3ScheduleItemView::barsWeek() const { return WeekScheduleBars::Sample(m_bars); }

void ROV3ScheduleItemView::SaveCurrentScheduleToChannel(int channel) { m_held.store(channel, barsWeek()); }

void ROV3ScheduleItemView::ComboBoxNotify(int32_t tag) {
  if (tag != kChannelComboTag || !m_channelCombo) return;
  const int channel = m_channelCombo->GetIntValue();
  if (!m_held.hasReply()) {
    m_lastChannel = channel;
    return;
  }
  // The order matters: going from channel 0 to 2 first stores the bars under 0, then remembers 2,
  // then draws record 2. Drawing first would overwrite the edits of channel 0.
  if (channel != m_lastChannel) SaveCurrentScheduleToChannel(m_lastChannel);
  m_lastChannel = channel;
  UpdateContent(channel);
}

void ROV3ScheduleItemView::CopyResponse() {
  if (!m_held.hasReply() || !m_copyCombo) return;
  // The source is the week in the bars, with edits not yet stored. Target 0 writes it to all
  // channels, target 3 to index 2. Nothing reaches the device until the page is saved.
  const int target = m_copyCombo->GetIntValue();
  if (target == 0) m_held.storeAll(barsWeek());
  else SaveCurrentScheduleToChannel(target - 1);
}

PageSaveBlock ROV3ScheduleItemView::SaveBlock() {
  if (!m_held.hasReply()) return PageSaveBlock::unwritable();
  // The shown channel's latest edits are only in the bars, so they are stored before the block is
  // built from m_held.
  SaveCurrentScheduleToChannel(configure::comboIntValue(m_channelCombo));
  return PageSaveBlock::of(m_held.saveBlock(itemOf(m_iSelectSubItem)));
}

void ROV3ScheduleItemView::DefaultResponse() { QueryConfigureItem(true); }

void ROV3ScheduleItemView::DoCloseWork() {
  // The combos hold the page as their delegate; clearing it stops notifications to a page that is
  // closing.
  if (m_channelCombo) m_channelCombo->setDelegate(nullptr);
  if (m_copyCombo) m_copyCombo->setDelegate(nullptr);
}
