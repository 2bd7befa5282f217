/*
 * Shows one source's week as seven bars and writes the edits back into the schedule reply held in
 * the page's buffers. Between two stores the bars alone hold what the user changed, so changing
 * the source and saving both sample them first into the record of the source they belong to.
 * Drawing, sampling and copying are skipped unless the reply held belongs to the schedule sub-page
 * built last. Setup creates the controls, Update redraws them from the reply, and Detach and Clear
 * let go of them when the sub-page goes.
 */
#include "configure/AlarmScheduleView.h"

#include <algorithm>

#include "configure/AlarmSubPageHost.h"
#include "configure/AlarmTable.h"
#include "configure/ComboValue.h"
#include "configure/records/ConfigPageTag.h"
#include "platform/TextFormat.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseView_UI.h"
#include "ui/ComboItem.h"
#include "ui/GlobalFunctions.h"

using configure::AlarmPageBuffers;
using configure::AlarmSaveBlocks;
using configure::ConfigPageTag;

namespace {
// Entry d labels bar d, so the week starts on Sunday and this order must stay that of the bars.
const char* const kDayKeys[7] = {"Configure_Schedule_Week_Sun", "Configure_Schedule_Week_Mon",
                                 "Configure_Schedule_Week_Tue", "Configure_Schedule_Week_Wed",
                                 "Configure_Schedule_Week_Thu", "Configure_Schedule_Week_Fri",
                                 "Configure_Schedule_Week_Sat"};
}  // namespace

// The 0 for other tags doubles as "no schedule", which scheduleHeld refuses.
int AlarmScheduleView::scheduleItem(int tag) {
  switch (tag) {
    case ConfigPageTag::AlarmMotionSchedule: return AlarmPageBuffers::kMotionSchedule;
    case ConfigPageTag::AlarmSensorSchedule: return AlarmPageBuffers::kSensorSchedule;
    case ConfigPageTag::AlarmOutSchedule: return AlarmPageBuffers::kOutSchedule;
    default: return 0;
  }
}

// The test against 0 is needed as well as the comparison: without it a sub-page that has no
// schedule would match a buffer whose item is also 0.
bool AlarmScheduleView::scheduleHeld() const {
  const int item = scheduleItem(m_host.LastTableIndex());
  return item != 0 && m_host.buffers().m_iScheduleItem == item;
}

BaseNSSchedule* AlarmScheduleView::m_pScheduleView(int day) const {
  return day >= 0 && day < 7 ? m_bars[static_cast<size_t>(day)].data() : nullptr;
}

// Lays everything out from the top downwards: y starts 40 points under the upper edge and shrinks
// with each row. The host must already report tag as its last table index, or the first drawing of
// the bars is skipped and they wait for Update.
BaseNSLable* AlarmScheduleView::Setup(QWidget* content, int tag) {
  if (!content) return nullptr;
  const int item = scheduleItem(tag);
  const int sources = m_host.counts().scheduleSources(item);
  const char* titleKey = tag == ConfigPageTag::AlarmMotionSchedule   ? "Configure_Alarm_UI_MotionSchedule"
                         : tag == ConfigPageTag::AlarmSensorSchedule ? "Configure_Alarm_UI_SensorSchedule"
                                                                     : "Configure_Alarm_UI_AlarmOutSchedule";
  const char* sourceFormat = tag == ConfigPageTag::AlarmMotionSchedule   ? "Configure_Schedule_ChannelFormat"
                             : tag == ConfigPageTag::AlarmSensorSchedule ? "Configure_Schedule_SensorFormat"
                                                                         : "Configure_Alarm_Schedule_AlarmOutFormat";
  // Motion alone has a separate text for copy targets; sensors and outputs reuse the chooser's
  // text.
  const char* copyFormat = tag == ConfigPageTag::AlarmMotionSchedule ? "Configure_Schedule_Copy_ChannelFormat"
                                                                      : sourceFormat;
  const platform::Rect bounds = platform::ViewFrame::bounds(content);
  const double w = bounds.width;
  const double h = bounds.height;
  constexpr double kLeft = 10, kBarLeft = 90, kLine = 30;
  const double right = w - kLeft;
  double y = h - 40;
  BaseNSLable* title = BaseView_UI::AddTitleLableToView({kLeft, y, w / 2, kLine},
                                                        GlobalFunctions::GetLocalString(titleKey), 1, content);
  BaseView_UI::AddSperatorLineToView({kLeft, y - 4, w - 2 * kLeft, 2}, content);

  y -= kLine + 15;
  BaseView_UI::AddLableToView({kLeft + 20, y, w / 3, kLine},
                              GlobalFunctions::GetLocalString("Configure_Schedule_ChooseChannel"), 1, content);
  ComboItemArray items;
  // Values count from 0 and texts from 1, so record 0 is listed as number 1. The value is what
  // later indexes the schedule records.
  for (int k = 0; k < sources; ++k) {
    items.append(
        ComboItem::make(platform::TextFormat::fill(GlobalFunctions::GetLocalString(sourceFormat), {k + 1}), k, k, k));
  }
  // Long source names widen the chooser beyond 160 points; as its right edge is fixed, it grows to
  // the left.
  const double sourceWidth = std::max(160.0, BaseNSComboBox::widthFor(items, kLine));
  m_source =
      BaseView_UI::AddComboToView({right - sourceWidth, y, sourceWidth, kLine}, items, 0, kSourceComboTag, content);
  if (m_source) {
    m_source->setTag(kSourceComboTag);
    m_source->setDelegate(this);
  }
  // Matches the chooser's initial selection, so the first change of source stores the bars into
  // record 0, the one they were drawn from.
  m_lastSource = 0;

  // Bars scale with the view's height. At 848 points u is 30, giving bars of 60 with a step of 70;
  // at 640 the compact form applies, with u about 22.6, bars about 27 and a step about 32.
  const double u = 30.0 * h / 848.0;
  const bool tall = h > 640;
  const double barHeight = tall ? 2 * u : 1.2 * u;
  const double step = tall ? 2 * u + 10 : 1.2 * u + 5;
  y -= 30;
  BaseView_UI::AddTimeLableToView({kBarLeft, y, right - kBarLeft, 24}, content);
  for (int d = 0; d < 7; ++d) {
    y -= step;
    // Centres the 30 point label on its bar: a bar of 60 lifts it by 15, and a bar lower than 30
    // gives a negative offset.
    BaseView_UI::AddLableToView({kLeft + 20, y + (barHeight - kLine) / 2, kBarLeft - kLeft - 20, kLine},
                                GlobalFunctions::GetLocalString(kDayKeys[d]), 1, content);
    BaseNSSchedule* bar = BaseView_UI::AddScheduleToView({kBarLeft, y, right - kBarLeft, barHeight}, 1, content);
    if (bar) bar->SetTouchEnable(true);
    m_bars[static_cast<size_t>(d)] = bar;
  }
  SetDataToSchedule(0);

  y -= kLine + 20;
  BaseView_UI::AddTitleLableToView({kLeft, y, w / 2, kLine},
                                   GlobalFunctions::GetLocalString("Configure_Schedule_Copy_Set"), 1, content);
  BaseView_UI::AddSperatorLineToView({kLeft, y - 4, w - 2 * kLeft, 2}, content);
  y -= kLine + 15;
  BaseView_UI::AddLableToView({kLeft + 20, y, w / 3, kLine},
                              GlobalFunctions::GetLocalString("Configure_Schedule_Copy_Apply"), 1, content);
  ComboItemArray targets;
  // Here 0 means every source and k means source k - 1, one off from the source chooser's values.
  // CopyResponse undoes the shift.
  targets.append(ComboItem::make(GlobalFunctions::GetLocalString("Configure_Schedule_Copy_All"), 0, 0, 0));
  for (int k = 1; k <= sources; ++k) {
    targets.append(
        ComboItem::make(platform::TextFormat::fill(GlobalFunctions::GetLocalString(copyFormat), {k}), k, k, k));
  }
  m_copy = BaseView_UI::AddComboToView({right - 270, y, 160, kLine}, targets, 0, kCopyComboTag, content);
  if (m_copy) {
    m_copy->setTag(kCopyComboTag);
    m_copy->SetPopoverUpShow();
    m_copy->setDelegate(this);
  }
  const auto image = GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_btn_back"));
  // Choosing a target changes nothing by itself; the copy happens on this button's click.
  BaseNSButton* copy = AlarmTable::Styled(BaseView_UI::AddButtonToView(
      {right - 90, y, 90, 31}, GlobalFunctions::GetLocalString("Configure_Schedule_Copy_Action"), image, image, 0,
      content));
  if (copy) connect(copy, &BaseNSButton::clicked, this, [this] { CopyResponse(); });
  return title;
}

// Replaces whatever the bars show, so edits worth keeping must be stored before this is called.
void AlarmScheduleView::SetDataToSchedule(int source) {
  if (!scheduleHeld()) return;
  WeekScheduleBars::Draw(m_bars, m_host.buffers().m_schedule.record(source));
}

// The caller names the record, and it must be the source the bars currently show unless a copy is
// intended.
void AlarmScheduleView::SaveCurrentScheduleToChannel(int source) {
  if (!scheduleHeld()) return;
  m_host.buffers().m_schedule.store(source, WeekScheduleBars::Sample(m_bars));
}

// The order matters: the bars are stored under the old source before m_lastSource moves on and the
// new record is drawn over them. Going from 0 to 2 writes record 0, then draws record 2. Choosing
// the same source again returns early and leaves the edits in the bars.
void AlarmScheduleView::ScheduleSourceChanged() {
  if (!m_source) return;
  const int source = configure::comboIntValue(m_source);
  if (source == m_lastSource) return;
  SaveCurrentScheduleToChannel(m_lastSource);
  m_lastSource = source;
  SetDataToSchedule(source);
}

// Copies what the bars show now, including edits not yet stored, rather than the source's record.
// Target 3 writes record 2; target 0 writes them all. The bars need no redraw, since they already
// show the copied week.
void AlarmScheduleView::CopyResponse() {
  if (!scheduleHeld() || !m_copy) return;
  const int target = configure::comboIntValue(m_copy);
  if (target == 0) m_host.buffers().m_schedule.storeAll(WeekScheduleBars::Sample(m_bars));
  else SaveCurrentScheduleToChannel(target - 1);
}

// Draws from the reply without sampling the bars first, so edits not yet stored are dropped.
// m_lastSource is taken from the chooser again so that the next change of source stores into the
// right record.
void AlarmScheduleView::Update() {
  m_lastSource = configure::comboIntValue(m_source);
  SetDataToSchedule(m_lastSource);
  if (m_copy) m_copy->SetIntVale(0);
}

// The bars have to be sampled before the block is made, because the block is built from the
// buffers and would otherwise miss the last edits to the source on show.
std::optional<AlarmSaveBlocks::Result> AlarmScheduleView::Save(int tag) {
  if (m_host.LastTableIndex() != tag) return std::nullopt;
  SaveCurrentScheduleToChannel(configure::comboIntValue(m_source));
  return AlarmSaveBlocks::schedule(m_host.buffers(), m_host.counts(), scheduleItem(tag));
}

// The copy chooser reports here too, but its value is read when the copy button is clicked.
void AlarmScheduleView::ComboBoxNotify(int32_t tag) {
  if (tag == kSourceComboTag) ScheduleSourceChanged();
}

// The delegate is cut before the combo is removed, so a late notification cannot reach this view.
// The bars stay referenced until Clear.
void AlarmScheduleView::Detach() {
  for (BaseNSComboBox* combo : {m_source.data(), m_copy.data()}) {
    if (!combo) continue;
    combo->setDelegate(nullptr);
    platform::ViewFrame::removeFromSuperview(combo);
  }
  m_source = m_copy = nullptr;
}

// Forgets the controls without removing them from their view.
void AlarmScheduleView::Clear() {
  m_bars = {};
  m_source = m_copy = nullptr;
}
