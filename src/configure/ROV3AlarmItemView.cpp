#include "configure/ROV3AlarmItemView.h"

#include <algorithm>

#include "configure/ConfigureFrameInterface.h"
#include "configure/records/ConfigPageTag.h"
#include "configure/records/ConfigureLog.h"
#include "configure/records/DeviceCapabilities.h"
#include "pages/MainViewInterface.h"
#include "platform/Fonts.h"
#include "platform/TextFormat.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSScrollView.h"
#include "ui/BaseSkinBgView.h"
#include "ui/ComboItem.h"
#include "ui/GlobalFunctions.h"
#include "ui/TableHeaderItem.h"

using configure::AlarmCounts;
using configure::AlarmPageBuffers;
using configure::AlarmSaveBlocks;
using configure::ConfigPageTag;

namespace {

// A field set from an empty name shows it empty (a null text would keep
// what the field shows).
QString shown(const QString& name) { return name.isNull() ? QStringLiteral("") : name; }

constexpr double kHeaderBar = 40;
constexpr double kDialogLine = 40;
constexpr int kOtherTypeKeys = 4;
const char* const kOtherRowKeys[kOtherTypeKeys] = {"Configure_Alarm_OtherA_Type_Disk", "Configure_Alarm_OtherA_Type_IP",
                                                   "Configure_Alarm_OtherA_Type_Net",
                                                   "Configure_Alarm_OtherA_Type_DiskWarning"};
const char* const kOtherTitleKeys[kOtherTypeKeys] = {
    "Configure_Alarm_OtherA_Trigger_Disk", "Configure_Alarm_OtherA_Trigger_IP", "Configure_Alarm_OtherA_Trigger_Net",
    "Configure_Alarm_OtherA_Type_DiskWarning"};
const char* const kDayKeys[7] = {"Configure_Schedule_Week_Sun", "Configure_Schedule_Week_Mon",
                                 "Configure_Schedule_Week_Tue", "Configure_Schedule_Week_Wed",
                                 "Configure_Schedule_Week_Thu", "Configure_Schedule_Week_Fri",
                                 "Configure_Schedule_Week_Sat"};

// 5 s to 120 s, then always (-1).
ComboItemArray holdItems(const char* alwaysKey) {
  ComboItemArray items;
  for (int v : {5, 10, 20, 30, 60, 120}) items.append(ComboItem::make(QString::number(v), v, v, v));
  items.append(ComboItem::make(GlobalFunctions::GetLocalString(alwaysKey), -1, -1, -1));
  return items;
}

ComboItemArray sensorTypeItems() {
  return {ComboItem::make(GlobalFunctions::GetLocalString("Configure_Alarm_Sensor_Type_NO"), 0, 0, 0),
          ComboItem::make(GlobalFunctions::GetLocalString("Configure_Alarm_Sensor_Type_NC"), 1, 1, 1)};
}

ComboItemArray diskItems() {
  ComboItemArray items;
  for (int v : {0, 128, 256, 384, 512, 1024, 2048}) {
    items.append(ComboItem::make(QString::number(v) + QStringLiteral(" MB"), v, v, v));
  }
  items.append(ComboItem::make(
      GlobalFunctions::GetLocalString("Configure_Alarm_OtherA_Trigger_DiskShortage_None") + QLatin1Char(' '), -1, -1,
      -1));
  return items;
}

bool checked(const BaseNSCheckBox* box) { return box && box->GetCheckState(); }
int32_t valueOf(const BaseNSComboBox* box) { return box && !box->items().isEmpty() ? box->GetIntValue() : 0; }

BaseNSButton* styled(BaseNSButton* button) {
  if (button) {
    button->setTextColor(BaseView_UI::paleColor());
    button->setFont(platform::Fonts::boldSystemFont());
  }
  return button;
}

}  // namespace

// One table of a sub-page: the document view of its scroll view and the
// columns' left edges and widths, in the document's points.
struct ROV3AlarmItemView::Table {
  QWidget* doc = nullptr;
  double docHeight = 0;
  std::vector<double> x, w;

  double rowY(int row) const { return docHeight - (row + 1) * kRowHeight; }
  platform::Rect centred(int column, int row, double width, double height = 30) const {
    const auto c = static_cast<size_t>(column);
    return {x[c] + (w[c] - width) / 2, rowY(row) + (kRowHeight - height) / 2, width, height};
  }
  platform::Rect inset(int column, int row, double margin) const {
    const auto c = static_cast<size_t>(column);
    return {x[c] + margin, rowY(row) + 3, w[c] - 2 * margin, 30};
  }
};

ROV3AlarmItemView::ROV3AlarmItemView(const platform::Rect& frame) : ConfigureItemBaseView(frame) {
  m_iSelectSubItem = ConfigPageTag::AlarmMotion;
  m_iLastTableIndex = ConfigPageTag::AlarmMotion;
}

ROV3AlarmItemView::~ROV3AlarmItemView() { qCInfo(lcConfigure) << "alarm delloc"; }

MainViewInterface* ROV3AlarmItemView::mainView() const { return m_Parent() ? m_Parent()->m_Parent() : nullptr; }

AlarmCounts ROV3AlarmItemView::counts() const {
  if (!m_Parent()) return {};
  MainViewInterface* main = mainView();
  const long sensors = main ? main->GetSensorOutCount(m_Parent()->m_strDeviceUUID()) : 0;
  return AlarmCounts::clamped(m_Parent()->m_lVideoChannelCount(), sensors, m_Parent()->m_lAlarmCount(),
                              m_Parent()->m_bNVRDevice());
}

BaseNSSchedule* ROV3AlarmItemView::m_pScheduleView(int day) const {
  return day >= 0 && day < 7 ? m_scheduleBars[static_cast<size_t>(day)].data() : nullptr;
}

// ---- life cycle

void ROV3AlarmItemView::InitUI() { m_iLastTableIndex = ConfigPageTag::AlarmMotion; }

void ROV3AlarmItemView::ShowSubItem(int tag) {
  m_iSelectSubItem = tag;
  QueryConfigureItem(false);
}

void ROV3AlarmItemView::QueryConfigureItem(bool defaults) {
  const QList<int> items = m_buffers.queryList(m_iSelectSubItem, defaults);
  if (m_Parent()) m_Parent()->QuertyConfigureItem(items, defaults);
}

void ROV3AlarmItemView::OnConfigureCommand(int item, const uint8_t* data, int length, int /*number*/) {
  const std::span<const uint8_t> payload(data, data && length > 0 ? static_cast<size_t>(length) : 0);
  m_buffers.take(item, payload, counts());
}

void ROV3AlarmItemView::clearControls() {
  m_motionEnable = {};
  m_motionHold = {};
  m_motionTrigger = m_motionArea = {};
  m_motionChooseAll = m_motionEnableAll = nullptr;
  m_motionHoldAll = nullptr;
  m_sensorEnable = {};
  m_sensorName = {};
  m_sensorType = m_sensorHold = {};
  m_sensorTrigger = {};
  m_sensorChooseAll = m_sensorEnableAll = nullptr;
  m_sensorNameAll = nullptr;
  m_sensorTypeAll = m_sensorHoldAll = nullptr;
  m_sensorTriggerAll = nullptr;
  m_lossTrigger = {};
  m_otherButtons = {};
  m_outName = {};
  m_outHold = {};
  m_buzzerEnable = nullptr;
  m_buzzerHold = nullptr;
  m_scheduleBars = {};
  m_scheduleSource = m_scheduleCopy = nullptr;
}

void ROV3AlarmItemView::SetupUI() {
  if (m_iLastTableIndex != m_iSelectSubItem) CloseDelegate(m_iLastTableIndex);
  m_iLastTableIndex = m_iSelectSubItem;
  // Every rebuild, of the same sub-page too, ends the open dialogs first:
  // the area dialog stops its stream as its Cancel would.
  DetachDialogs();
  removeTriggerView();
  delete m_content.data();
  clearControls();
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  m_content = new BaseView_UI({30, 0, bounds.width - 60, bounds.height - m_fTopPosition - 10});
  platform::ViewFrame::addSubview(this, m_content);
  m_content->show();
  switch (m_iSelectSubItem) {
    case ConfigPageTag::AlarmMotion: SetupMotionUI(); break;
    case ConfigPageTag::AlarmMotionSchedule: SetupMotionScheduleUI(); break;
    case ConfigPageTag::AlarmSensor: SetupSensorUI(); break;
    case ConfigPageTag::AlarmSensorSchedule: SetupSensorScheduleUI(); break;
    case ConfigPageTag::AlarmVideoLoss: SetupVideoLossUI(); break;
    case ConfigPageTag::AlarmOther: SetupOtherUI(); break;
    case ConfigPageTag::AlarmOut: SetupOutUI(); break;
    case ConfigPageTag::AlarmOutSchedule: SetupOutScheduleUI(); break;
    default: break;
  }
}

void ROV3AlarmItemView::UpdateUI() {
  switch (m_iSelectSubItem) {
    case ConfigPageTag::AlarmMotion: UpdateMotionUI(); break;
    case ConfigPageTag::AlarmMotionSchedule: UpdateMotionScheduleUI(); break;
    case ConfigPageTag::AlarmSensor: UpdateSensorUI(); break;
    case ConfigPageTag::AlarmSensorSchedule: UpdateSensorScheduleUI(); break;
    case ConfigPageTag::AlarmVideoLoss: UpdateVideoLossUI(); break;
    case ConfigPageTag::AlarmOther: UpdateOtherUI(); break;
    case ConfigPageTag::AlarmOut: UpdateOutUI(); break;
    case ConfigPageTag::AlarmOutSchedule: UpdateOutScheduleUI(); break;
    default: break;
  }
}

void ROV3AlarmItemView::DefaultResponse() { QueryConfigureItem(true); }

void ROV3AlarmItemView::SaveResponse() {
  switch (m_iSelectSubItem) {
    case ConfigPageTag::AlarmMotion: SaveMotion(); break;
    case ConfigPageTag::AlarmMotionSchedule: SaveMotionSchedule(); break;
    case ConfigPageTag::AlarmSensor: SaveSensor(); break;
    case ConfigPageTag::AlarmSensorSchedule: SaveSensorSchedule(); break;
    case ConfigPageTag::AlarmVideoLoss: SaveVideoLoss(); break;
    case ConfigPageTag::AlarmOther: SaveOther(); break;
    case ConfigPageTag::AlarmOut: SaveOut(); break;
    case ConfigPageTag::AlarmOutSchedule: SaveOutSchedule(); break;
    default: break;
  }
}

void ROV3AlarmItemView::DoCloseWork() { CloseDelegate(m_iSelectSubItem); }

void ROV3AlarmItemView::CloseDelegate(int tag) {
  auto detach = [](auto* control) {
    if (!control) return;
    control->setDelegate(nullptr);
    platform::ViewFrame::removeFromSuperview(control);
  };
  switch (tag) {
    case ConfigPageTag::AlarmMotion:
      detach(m_motionChooseAll.data());
      m_motionChooseAll = nullptr;
      break;
    case ConfigPageTag::AlarmSensor:
      detach(m_sensorChooseAll.data());
      m_sensorChooseAll = nullptr;
      break;
    case ConfigPageTag::AlarmMotionSchedule:
    case ConfigPageTag::AlarmSensorSchedule:
    case ConfigPageTag::AlarmOutSchedule:
      detach(m_scheduleSource.data());
      detach(m_scheduleCopy.data());
      m_scheduleSource = m_scheduleCopy = nullptr;
      break;
    default: break;
  }
  DetachDialogs();
}

void ROV3AlarmItemView::send(const AlarmSaveBlocks::Result& result) {
  if (!m_Parent()) return;
  switch (result.fault) {
    case AlarmSaveBlocks::Fault::None: break;
    case AlarmSaveBlocks::Fault::SensorNameNil:
      UpdateInformation(GlobalFunctions::GetLocalString("Configure_Alarm_Sensor_NameNil"));
      return;
    case AlarmSaveBlocks::Fault::OutNameNil:
      UpdateInformation(GlobalFunctions::GetLocalString("Configure_Alarm_Out_NameNil"));
      return;
    case AlarmSaveBlocks::Fault::NoSchedule: qCInfo(lcConfigure) << "no schedule reply held, nothing saved"; return;
    case AlarmSaveBlocks::Fault::NotBuilt: m_Parent()->SaveConfigureFailed(); return;
  }
  if (!result.block) {
    m_Parent()->SaveConfigureFailed();
    return;
  }
  m_Parent()->SaveConfigureItem(result.block->data(), static_cast<int>(result.block->size()));
}

void ROV3AlarmItemView::removeTriggerView() {
  if (m_triggerView) platform::ViewFrame::removeFromSuperview(m_triggerView);
  m_triggerView = nullptr;
  m_triggerDialog = nullptr;
  m_triggerBuzz = m_triggerEmail = nullptr;
  m_triggerOut = {};
  m_triggerDisk = nullptr;
  if (m_content) m_content->show();
}

// ---- tables

ROV3AlarmItemView::Table ROV3AlarmItemView::buildTable(const char* titleKey,
                                                       const std::vector<std::pair<const char*, double>>& columns,
                                                       int rows, double bottom, bool numbered) {
  Table table;
  if (!m_content) return table;
  const platform::Rect bounds = platform::ViewFrame::bounds(m_content);
  const double width = bounds.width;
  double y = bounds.height - 40;
  m_title = AddTitleLableToView({10, y, width / 2, 30}, GlobalFunctions::GetLocalString(titleKey), 1, m_content);
  AddSperatorLineToView({10, y - 4, width - 20, 2}, m_content);
  y -= 10 + kHeaderBar;
  auto* bar = new BaseView_UI({0, y, width, kHeaderBar});
  platform::ViewFrame::addSubview(m_content, bar);
  SetViewToCornerView(bar);
  QList<TableHeaderItem> header;
  double x = 0;
  for (const auto& [key, fraction] : columns) {
    table.x.push_back(x);
    table.w.push_back(fraction * width);
    x += fraction * width;
    header.append(TableHeaderItem(GlobalFunctions::GetLocalString(key), static_cast<float>(fraction * width)));
  }
  AddTableHeaderToView({0, 0, width, kHeaderBar}, header, bar);
  const double visible = std::max(0.0, y - 5 - bottom);
  BaseNSScrollView* scroll = AddBaseScrollViewToView({0, bottom, width, visible}, 0, false, m_content);
  if (!scroll) return table;
  scroll->setBackgroundColor(QColor(0x3c, 0x3c, 0x3c));
  table.docHeight = std::max(visible, (rows + 1) * kRowHeight);
  auto* document = new QWidget;
  platform::ViewFrame::setFrame(document, {0, 0, width, table.docHeight});
  scroll->setDocumentView(document);
  scroll->scrollPoint({0, table.docHeight});
  table.doc = document;
  for (int r = 0; r < rows; ++r) {
    if (numbered) rowLabel(table, r, QString::asprintf("%d", r + 1));
    AddSperatorLineToView({0, table.rowY(r), width, 1}, document);
  }
  return table;
}

void ROV3AlarmItemView::rowLabel(const Table& table, int row, const QString& title) {
  BaseNSLable* label = AddLableToView(table.centred(0, row, table.w[0], 22), title, 1, table.doc);
  if (!label) return;
  label->setAlignment(2);
  label->setTextColor(paleColor());
}

BaseNSButton* ROV3AlarmItemView::tableButton(const Table& table, int column, int row, const char* key, int tag,
                                             void (ROV3AlarmItemView::*action)(BaseNSButton*)) {
  const auto image = GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_btn_back"));
  BaseNSButton* button = styled(AddButtonToView(table.centred(column, row, 90), GlobalFunctions::GetLocalString(key),
                                                image, image, tag, table.doc));
  if (!button) return nullptr;
  button->setTag(tag);
  connect(button, &BaseNSButton::clicked, this, [this, button, action] { (this->*action)(button); });
  return button;
}

void ROV3AlarmItemView::SetupMotionUI() {
  const AlarmCounts k = counts();
  const Table t = buildTable("Configure_Alarm_UI_Motion",
                             {{"Configure_Alarm_Motion_Channel", 0.15},
                              {"Configure_Alarm_Motion_Enable", 0.15},
                              {"Configure_Alarm_Motion_HoldTime", 0.3},
                              {"Configure_Alarm_Motion_Trigger", 0.2},
                              {"Configure_Alarm_Motion_Area", 0.2}},
                             k.n);
  if (!t.doc) return;
  const auto holds = holdItems("Configure_Alarm_Motion_HoldTime_Alway");
  for (int c = 0; c < k.n; ++c) {
    const auto i = static_cast<size_t>(c);
    m_motionEnable[i] = AddCheckBoxToView(t.centred(1, c, 30), QString(), m_buffers.m_lMotionEnable[i] != 0, 1, t.doc);
    m_motionHold[i] = AddComboToView(t.inset(2, c, 10), holds, 0, 1, t.doc);
    if (m_motionHold[i]) m_motionHold[i]->SetIntVale(m_buffers.m_lMotionHoldTime[i]);
    m_motionTrigger[i] = tableButton(t, 3, c, "Configure_Alarm_Motion_Set", kTriggerButtonBase + c,
                                     &ROV3AlarmItemView::TriggerResponse);
    m_motionArea[i] =
        tableButton(t, 4, c, "Configure_Alarm_Motion_Set", kAreaButtonBase + c, &ROV3AlarmItemView::AreaResponse);
  }
  m_motionChooseAll =
      AddCheckBoxToView(t.inset(0, k.n, 4), GlobalFunctions::GetLocalString("Configure_Alarm_Motion_ChooseAll"), false,
                        kMotionChooseAllTag, t.doc);
  if (m_motionChooseAll) {
    m_motionChooseAll->setDelegate(this);
    m_motionChooseAll->SetTextColor(paleColor());
  }
  m_motionEnableAll = AddCheckBoxToView(t.centred(1, k.n, 30), QString(), true, 1, t.doc);
  m_motionHoldAll = AddComboToView(t.inset(2, k.n, 10), holds, 0, 1, t.doc);
  if (m_motionHoldAll) m_motionHoldAll->SetIntVale(10);
  setMotionRowsEnabled(true);
}

void ROV3AlarmItemView::setMotionRowsEnabled(bool rows) {
  for (size_t c = 0; c < kMax; ++c) {
    if (m_motionEnable[c]) m_motionEnable[c]->SetCheckEnable(rows);
    if (m_motionHold[c]) m_motionHold[c]->SetEnable(rows);
    if (m_motionTrigger[c]) m_motionTrigger[c]->setEnabled(rows);
    if (m_motionArea[c]) m_motionArea[c]->setEnabled(rows);
  }
  if (m_motionEnableAll) m_motionEnableAll->SetCheckEnable(!rows);
  if (m_motionHoldAll) m_motionHoldAll->SetEnable(!rows);
}

void ROV3AlarmItemView::UpdateMotionUI() {
  for (size_t c = 0; c < kMax; ++c) {
    if (m_motionEnable[c]) m_motionEnable[c]->SetCheckState(m_buffers.m_lMotionEnable[c] != 0);
    if (m_motionHold[c]) m_motionHold[c]->SetIntVale(m_buffers.m_lMotionHoldTime[c]);
  }
}

void ROV3AlarmItemView::SaveMotion() {
  const AlarmCounts k = counts();
  std::vector<AlarmSaveBlocks::MotionRow> rows;
  for (int c = 0; c < k.n; ++c) {
    const auto i = static_cast<size_t>(c);
    if (!m_motionEnable[i] || !m_motionHold[i]) break;
    rows.push_back({checked(m_motionEnable[i]), valueOf(m_motionHold[i])});
  }
  const AlarmSaveBlocks::MotionRow all{checked(m_motionEnableAll), valueOf(m_motionHoldAll)};
  send(AlarmSaveBlocks::motion(m_buffers, k, rows, all, checked(m_motionChooseAll)));
}

void ROV3AlarmItemView::SetupSensorUI() {
  const AlarmCounts k = counts();
  const Table t = buildTable("Configure_Alarm_UI_Sensor",
                             {{"Configure_Alarm_Sensor_Channel", 0.1},
                              {"Configure_Alarm_Sensor_Enable", 0.1},
                              {"Configure_Alarm_Sensor_Name", 0.25},
                              {"Configure_Alarm_Sensor_Type", 0.15},
                              {"Configure_Alarm_Sensor_HoldTime", 0.25},
                              {"Configure_Alarm_Sensor_Trigger", 0.15}},
                             k.s);
  if (!t.doc) return;
  const auto holds = holdItems("Configure_Alarm_Sensor_HoldTime_Alway");
  const auto types = sensorTypeItems();
  const uint32_t nameMax = m_Parent() ? m_Parent()->capabilities().m_lSensorNameMaxLen() : 0;
  auto nameField = [&](int row, const QString& value) {
    BaseNSLimitText* field = AddSpecialEditToView(t.inset(2, row, 8), value, QString(), 1, t.doc);
    if (field) field->SetupLengthLimit(0, static_cast<int32_t>(std::min<uint32_t>(nameMax, 0x7FFFFFFF)));
    return field;
  };
  for (int s = 0; s < k.s; ++s) {
    const auto i = static_cast<size_t>(s);
    m_sensorEnable[i] = AddCheckBoxToView(t.centred(1, s, 30), QString(), m_buffers.m_lSensorEnable[i] != 0, 1, t.doc);
    m_sensorName[i] = nameField(s, m_buffers.m_lSensorName[i]);
    m_sensorType[i] = AddComboToView(t.inset(3, s, 8), types, 0, 1, t.doc);
    if (m_sensorType[i]) m_sensorType[i]->SetIntVale(m_buffers.m_lSensorType[i]);
    m_sensorHold[i] = AddComboToView(t.inset(4, s, 10), holds, 0, 1, t.doc);
    if (m_sensorHold[i]) m_sensorHold[i]->SetIntVale(m_buffers.m_lSensorHoldTime[i]);
    m_sensorTrigger[i] = tableButton(t, 5, s, "Configure_Alarm_Sensor_Trigger_Set", kTriggerButtonBase + s,
                                     &ROV3AlarmItemView::TriggerResponse);
  }
  m_sensorChooseAll =
      AddCheckBoxToView(t.inset(0, k.s, 4), GlobalFunctions::GetLocalString("Configure_Alarm_Sensor_ChooseAll"), false,
                        kSensorChooseAllTag, t.doc);
  if (m_sensorChooseAll) {
    m_sensorChooseAll->setDelegate(this);
    m_sensorChooseAll->SetTextColor(paleColor());
  }
  m_sensorEnableAll = AddCheckBoxToView(t.centred(1, k.s, 30), QString(), false, 1, t.doc);
  m_sensorNameAll = nameField(k.s, QString());
  if (m_sensorNameAll) m_sensorNameAll->setEnabled(false);
  m_sensorTypeAll = AddComboToView(t.inset(3, k.s, 8), types, 0, 1, t.doc);
  m_sensorHoldAll = AddComboToView(t.inset(4, k.s, 10), holds, 0, 1, t.doc);
  if (m_sensorHoldAll) m_sensorHoldAll->SetIntVale(10);
  m_sensorTriggerAll = tableButton(t, 5, k.s, "Configure_Alarm_Sensor_Trigger_Set", kTriggerAllTag,
                                   &ROV3AlarmItemView::TriggerResponse);
  setSensorRowsEnabled(true);
}

void ROV3AlarmItemView::setSensorRowsEnabled(bool rows) {
  for (size_t s = 0; s < kMax; ++s) {
    if (m_sensorEnable[s]) m_sensorEnable[s]->SetCheckEnable(rows);
    if (m_sensorName[s]) m_sensorName[s]->setEnabled(rows);
    if (m_sensorType[s]) m_sensorType[s]->SetEnable(rows);
    if (m_sensorHold[s]) m_sensorHold[s]->SetEnable(rows);
    if (m_sensorTrigger[s]) m_sensorTrigger[s]->setEnabled(rows);
  }
  if (m_sensorEnableAll) m_sensorEnableAll->SetCheckEnable(!rows);
  if (m_sensorTypeAll) m_sensorTypeAll->SetEnable(!rows);
  if (m_sensorHoldAll) m_sensorHoldAll->SetEnable(!rows);
  if (m_sensorTriggerAll) m_sensorTriggerAll->setEnabled(!rows);
}

void ROV3AlarmItemView::UpdateSensorUI() {
  for (size_t s = 0; s < kMax; ++s) {
    if (m_sensorEnable[s]) m_sensorEnable[s]->SetCheckState(m_buffers.m_lSensorEnable[s] != 0);
    if (m_sensorName[s]) m_sensorName[s]->setText(shown(m_buffers.m_lSensorName[s]));
    if (m_sensorType[s]) m_sensorType[s]->SetIntVale(m_buffers.m_lSensorType[s]);
    if (m_sensorHold[s]) m_sensorHold[s]->SetIntVale(m_buffers.m_lSensorHoldTime[s]);
  }
}

void ROV3AlarmItemView::SaveSensor() {
  const AlarmCounts k = counts();
  std::vector<AlarmSaveBlocks::SensorRow> rows;
  for (int s = 0; s < k.s; ++s) {
    const auto i = static_cast<size_t>(s);
    if (!m_sensorEnable[i] || !m_sensorName[i] || !m_sensorType[i] || !m_sensorHold[i]) break;
    rows.push_back({checked(m_sensorEnable[i]), valueOf(m_sensorType[i]), m_sensorName[i]->text(),
                    valueOf(m_sensorHold[i])});
  }
  const AlarmSaveBlocks::SensorRow all{checked(m_sensorEnableAll), valueOf(m_sensorTypeAll), QString(),
                                       valueOf(m_sensorHoldAll)};
  send(AlarmSaveBlocks::sensor(m_buffers, k, rows, all, checked(m_sensorChooseAll)));
}

void ROV3AlarmItemView::SetupVideoLossUI() {
  const AlarmCounts k = counts();
  const Table t = buildTable("Configure_Alarm_UI_VideoLoss",
                             {{"Configure_Alarm_VideoLoss_Chanel", 0.4}, {"Configure_Alarm_VideoLoss_Trigger", 0.6}},
                             k.n);
  if (!t.doc) return;
  for (int c = 0; c < k.n; ++c) {
    m_lossTrigger[static_cast<size_t>(c)] = tableButton(t, 1, c, "Configure_Alarm_VideoLoss_Trigger_Set",
                                                        kTriggerButtonBase + c, &ROV3AlarmItemView::TriggerResponse);
  }
}

void ROV3AlarmItemView::SaveVideoLoss() { send(AlarmSaveBlocks::videoLoss(m_buffers, counts())); }

void ROV3AlarmItemView::CheckBoxNotify(int32_t tag) {
  if (tag == kMotionChooseAllTag && m_motionChooseAll) setMotionRowsEnabled(!m_motionChooseAll->GetCheckState());
  if (tag == kSensorChooseAllTag && m_sensorChooseAll) setSensorRowsEnabled(!m_sensorChooseAll->GetCheckState());
}

void ROV3AlarmItemView::ComboBoxNotify(int32_t tag) {
  if (tag == kScheduleSourceComboTag) {
    ScheduleSourceChanged();
    return;
  }
  DialogComboNotify(tag);
}

// ---- other alarms

void ROV3AlarmItemView::SetupOtherUI() {
  const int types = m_buffers.otherTypes();
  const Table t = buildTable("Configure_Alarm_UI_OtherAlarm",
                             {{"Configure_Alarm_OtherA_Type", 0.4}, {"Configure_Alarm_OtherA_Trigger", 0.6}}, types,
                             0, false);
  if (!t.doc) return;
  for (int type = 0; type < types; ++type) {
    rowLabel(t, type, GlobalFunctions::GetLocalString(kOtherRowKeys[type]));
    m_otherButtons[static_cast<size_t>(type)] =
        tableButton(t, 1, type, "Configure_Alarm_OtherA_Set", type, &ROV3AlarmItemView::InitOtherAlarmTrigger);
  }
}

void ROV3AlarmItemView::InitOtherAlarmTrigger(BaseNSButton* button) {
  if (!button || !m_content) return;
  const int type = button->tag();
  if (type < 0 || type >= m_buffers.otherTypes()) return;
  removeTriggerView();
  const auto slot = static_cast<size_t>(type);
  const AlarmCounts k = counts();
  const bool mail = type != 1 && type != 2;
  const int outLines = k.m > 0 ? (k.m + 7) / 8 : 0;
  const int lines = 2 + (mail ? 1 : 0) + outLines + (type == 0 ? 1 : 0);
  // Over the top of the content area, as high as its lines; the table
  // stays in sight around it.
  const platform::Rect area = platform::ViewFrame::frame(m_content);
  const double w = area.width - 120;
  const double h = std::min(area.height - 80, lines * kDialogLine + 90);
  auto* panel = new BaseSkinBgView({area.x + 60, area.maxY() - 40 - h, w, h});
  platform::ViewFrame::addSubview(this, panel);
  panel->show();
  m_triggerView = panel;
  m_triggerChannel = type;

  const auto image = GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_btn_back"));
  AddImageViewToView({10, h - 60, w - 20, 50}, GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_title")), 0,
                     panel);
  BaseNSButton* ok = styled(AddButtonToView({w - 215, h - 50, 90, 31},
                                            GlobalFunctions::GetLocalString("Configure_Alarm_OtherA_Trigger_OK"), image,
                                            image, 0, panel));
  if (ok) connect(ok, &BaseNSButton::clicked, this, [this] { SaveOtherAlarmTrigger(); });
  BaseNSButton* cancel = styled(AddButtonToView(
      {w - 115, h - 50, 90, 31}, GlobalFunctions::GetLocalString("Configure_Alarm_OtherA_Trigger_Cancel"), image, image,
      0, panel));
  if (cancel) connect(cancel, &BaseNSButton::clicked, this, [this] { CancelOtherAlarmTrigger(); });

  const double visible = h - 70;
  BaseNSScrollView* scroll = AddBaseScrollViewToView({10, 10, w - 20, visible}, 0, false, panel);
  if (!scroll) return;
  const double docW = w - 20 - BaseNSScrollView::scrollerWidth();
  const double docH = std::max(visible, lines * kDialogLine + 10);
  auto* doc = new QWidget;
  platform::ViewFrame::setFrame(doc, {0, 0, docW, docH});
  scroll->setDocumentView(doc);
  scroll->scrollPoint({0, docH});
  double y = docH - kDialogLine;
  AddTitleLableToView({10, y + 5, docW - 20, 30}, GlobalFunctions::GetLocalString(kOtherTitleKeys[type]), 1, doc);
  AddSperatorLineToView({10, y + 1, docW - 20, 2}, doc);
  const double labelW = docW * 0.3;
  auto line = [&](const char* key) {
    y -= kDialogLine;
    AddLableToView({30, y + 5, labelW, 30}, GlobalFunctions::GetLocalString(key), 1, doc);
  };
  line("Configure_Alarm_OtherA_Trigger_Buzzer");
  m_triggerBuzz = AddBaseUISwitchToView({30 + labelW, y + 5, 100, 30}, m_buffers.m_lAlarmToBuzz[slot] != 0, 1, doc);
  if (mail) {
    line("Configure_Alarm_OtherA_Trigger_Email");
    m_triggerEmail = AddBaseUISwitchToView({30 + labelW, y + 5, 100, 30}, m_buffers.m_lAlarmToEmail[slot] != 0, 1, doc);
  } else {
    // Hidden: it keeps the value it was given.
    m_triggerEmail = AddBaseUISwitchToView({0, 0, 100, 30}, m_buffers.m_lAlarmToEmail[slot] != 0, 1, doc);
    if (m_triggerEmail) m_triggerEmail->hide();
  }
  if (k.m > 0) {
    line("Configure_Alarm_OtherA_Trigger_ToOut");
    y += kDialogLine;
    const double boxW = (docW - 40 - labelW) / 8;
    for (int o = 0; o < k.m; ++o) {
      if (o % 8 == 0) y -= kDialogLine;
      const bool on = (m_buffers.m_lAlarmToOutput[slot] >> o) & 1;
      m_triggerOut[static_cast<size_t>(o)] = AddCheckBoxToView({30 + labelW + (o % 8) * boxW, y + 5, boxW, 30},
                                                               QString::asprintf("%d", o + 1), on, 1, doc);
    }
  }
  if (type == 0) {
    line("Configure_Alarm_OtherA_Trigger_DiskShortage");
    m_triggerDisk = AddComboToView({30 + labelW, y + 5, 160, 30}, diskItems(), 0, 1, doc);
    if (m_triggerDisk) m_triggerDisk->SetIntVale(m_buffers.m_lTriggerDiskSize);
  }
}

void ROV3AlarmItemView::SaveOtherAlarmTrigger() {
  if (!m_triggerView) return;
  const int type = m_triggerChannel;
  if (type >= 0 && type < AlarmPageBuffers::kOtherTypes) {
    const auto slot = static_cast<size_t>(type);
    m_buffers.m_lAlarmToBuzz[slot] = m_triggerBuzz && m_triggerBuzz->isOn() ? 1 : 0;
    m_buffers.m_lAlarmToEmail[slot] = m_triggerEmail && m_triggerEmail->isOn() ? 1 : 0;
    uint64_t& mask = m_buffers.m_lAlarmToOutput[slot];
    for (int o = 0; o < counts().m; ++o) {
      const BaseNSCheckBox* box = m_triggerOut[static_cast<size_t>(o)];
      if (!box) continue;
      const uint64_t bit = uint64_t{1} << o;
      mask = box->GetCheckState() ? (mask | bit) : (mask & ~bit);
    }
    if (type == 0 && m_triggerDisk) m_buffers.m_lTriggerDiskSize = valueOf(m_triggerDisk);
  }
  removeTriggerView();
}

void ROV3AlarmItemView::CancelOtherAlarmTrigger() { removeTriggerView(); }

void ROV3AlarmItemView::SaveOther() { send(AlarmSaveBlocks::other(m_buffers)); }

// ---- outputs and buzzer

void ROV3AlarmItemView::SetupOutUI() {
  const AlarmCounts k = counts();
  constexpr double kBuzzerSection = 140;
  const Table t = buildTable(
      "Configure_Alarm_UI_AlarmOut",
      {{"Configure_Alarm_Out_Index", 0.2}, {"Configure_Alarm_Out_RelayTime", 0.4}, {"Configure_Alarm_Out_HoldTime", 0.4}},
      k.m, kBuzzerSection);
  if (!t.doc || !m_content) return;
  const auto holds = holdItems("Configure_Alarm_Out_HoldTime_Always");
  const uint32_t nameMax = m_Parent() ? m_Parent()->capabilities().m_lArarmOutNameMaxLen() : 0;
  for (int o = 0; o < k.m; ++o) {
    const auto i = static_cast<size_t>(o);
    m_outName[i] = AddSpecialEditToView(t.inset(1, o, 10), m_buffers.m_lAlarmOutName[i], QString(), 1, t.doc);
    if (m_outName[i]) m_outName[i]->SetupLengthLimit(0, static_cast<int32_t>(std::min<uint32_t>(nameMax, 0x7FFFFFFF)));
    m_outHold[i] = AddComboToView(t.inset(2, o, 10), holds, 0, 1, t.doc);
    if (m_outHold[i]) m_outHold[i]->SetIntVale(m_buffers.m_lAlarmOutHoldTime[i]);
  }
  const double width = platform::ViewFrame::bounds(m_content).width;
  double y = kBuzzerSection - 40;
  AddTitleLableToView({10, y, width / 2, 30}, GlobalFunctions::GetLocalString("Configure_Alarm_Out_Buzzer"), 1,
                      m_content);
  AddSperatorLineToView({10, y - 4, width - 20, 2}, m_content);
  y -= 45;
  AddLableToView({30, y, width / 3, 30}, GlobalFunctions::GetLocalString("Configure_Alarm_Out_Buzzer_Enable"), 1,
                 m_content);
  m_buzzerEnable = AddBaseUISwitchToView({30 + width / 3, y, 100, 30}, m_buffers.m_lBuzzerEnable != 0, 1, m_content);
  y -= 45;
  AddLableToView({30, y, width / 3, 30}, GlobalFunctions::GetLocalString("Configure_Alarm_Out_Buzzer_Time"), 1,
                 m_content);
  m_buzzerHold = AddComboToView({30 + width / 3, y, 160, 30}, holds, 0, 1, m_content);
  if (m_buzzerHold) m_buzzerHold->SetIntVale(m_buffers.m_lBuzzerHoldTime);
}

void ROV3AlarmItemView::UpdateOutUI() {
  for (size_t o = 0; o < kMax; ++o) {
    if (m_outName[o]) m_outName[o]->setText(shown(m_buffers.m_lAlarmOutName[o]));
    if (m_outHold[o]) m_outHold[o]->SetIntVale(m_buffers.m_lAlarmOutHoldTime[o]);
  }
  if (m_buzzerEnable) m_buzzerEnable->setOn(m_buffers.m_lBuzzerEnable != 0);
  if (m_buzzerHold) m_buzzerHold->SetIntVale(m_buffers.m_lBuzzerHoldTime);
}

void ROV3AlarmItemView::SaveOut() {
  const AlarmCounts k = counts();
  std::vector<AlarmSaveBlocks::OutRow> rows;
  for (int o = 0; o < k.m; ++o) {
    const auto i = static_cast<size_t>(o);
    if (!m_outName[i] || !m_outHold[i]) break;
    rows.push_back({m_outName[i]->text(), valueOf(m_outHold[i])});
  }
  const AlarmSaveBlocks::BuzzerSetting buzzer{m_buzzerEnable && m_buzzerEnable->isOn(), valueOf(m_buzzerHold)};
  send(AlarmSaveBlocks::outputs(k, buzzer, rows, m_buffers));
}

// ---- schedules

int ROV3AlarmItemView::scheduleItem(int tag) {
  switch (tag) {
    case ConfigPageTag::AlarmMotionSchedule: return AlarmPageBuffers::kMotionSchedule;
    case ConfigPageTag::AlarmSensorSchedule: return AlarmPageBuffers::kSensorSchedule;
    case ConfigPageTag::AlarmOutSchedule: return AlarmPageBuffers::kOutSchedule;
    default: return 0;
  }
}

bool ROV3AlarmItemView::scheduleHeld() const {
  const int item = scheduleItem(m_iLastTableIndex);
  return item != 0 && m_buffers.m_iScheduleItem == item;
}

void ROV3AlarmItemView::SetupScheduleUI(int tag) {
  if (!m_content) return;
  const int item = scheduleItem(tag);
  const int sources = counts().scheduleSources(item);
  const char* titleKey = tag == ConfigPageTag::AlarmMotionSchedule   ? "Configure_Alarm_UI_MotionSchedule"
                         : tag == ConfigPageTag::AlarmSensorSchedule ? "Configure_Alarm_UI_SensorSchedule"
                                                                     : "Configure_Alarm_UI_AlarmOutSchedule";
  const char* sourceFormat = tag == ConfigPageTag::AlarmMotionSchedule   ? "Configure_Schedule_ChannelFormat"
                             : tag == ConfigPageTag::AlarmSensorSchedule ? "Configure_Schedule_SensorFormat"
                                                                         : "Configure_Alarm_Schedule_AlarmOutFormat";
  const char* copyFormat = tag == ConfigPageTag::AlarmMotionSchedule ? "Configure_Schedule_Copy_ChannelFormat"
                                                                      : sourceFormat;
  const platform::Rect bounds = platform::ViewFrame::bounds(m_content);
  const double w = bounds.width;
  const double h = bounds.height;
  constexpr double kLeft = 10, kBarLeft = 90, kLine = 30;
  const double right = w - kLeft;
  double y = h - 40;
  m_title = AddTitleLableToView({kLeft, y, w / 2, kLine}, GlobalFunctions::GetLocalString(titleKey), 1, m_content);
  AddSperatorLineToView({kLeft, y - 4, w - 2 * kLeft, 2}, m_content);

  y -= kLine + 15;
  AddLableToView({kLeft + 20, y, w / 3, kLine}, GlobalFunctions::GetLocalString("Configure_Schedule_ChooseChannel"), 1,
                 m_content);
  ComboItemArray items;
  for (int k = 0; k < sources; ++k) {
    items.append(
        ComboItem::make(platform::TextFormat::fill(GlobalFunctions::GetLocalString(sourceFormat), {k + 1}), k, k, k));
  }
  const double sourceWidth = std::max(160.0, BaseNSComboBox::widthFor(items, kLine));
  m_scheduleSource =
      AddComboToView({right - sourceWidth, y, sourceWidth, kLine}, items, 0, kScheduleSourceComboTag, m_content);
  if (m_scheduleSource) {
    m_scheduleSource->setTag(kScheduleSourceComboTag);
    m_scheduleSource->setDelegate(this);
  }
  m_lastSource = 0;

  const double u = 30.0 * h / 848.0;
  const bool tall = h > 640;
  const double barHeight = tall ? 2 * u : 1.2 * u;
  const double step = tall ? 2 * u + 10 : 1.2 * u + 5;
  y -= 30;
  AddTimeLableToView({kBarLeft, y, right - kBarLeft, 24}, m_content);
  for (int d = 0; d < 7; ++d) {
    y -= step;
    AddLableToView({kLeft + 20, y + (barHeight - kLine) / 2, kBarLeft - kLeft - 20, kLine},
                   GlobalFunctions::GetLocalString(kDayKeys[d]), 1, m_content);
    BaseNSSchedule* bar = AddScheduleToView({kBarLeft, y, right - kBarLeft, barHeight}, 1, m_content);
    if (bar) bar->SetTouchEnable(true);
    m_scheduleBars[static_cast<size_t>(d)] = bar;
  }
  SetDataToSchedule(0);

  y -= kLine + 20;
  AddTitleLableToView({kLeft, y, w / 2, kLine}, GlobalFunctions::GetLocalString("Configure_Schedule_Copy_Set"), 1,
                      m_content);
  AddSperatorLineToView({kLeft, y - 4, w - 2 * kLeft, 2}, m_content);
  y -= kLine + 15;
  AddLableToView({kLeft + 20, y, w / 3, kLine}, GlobalFunctions::GetLocalString("Configure_Schedule_Copy_Apply"), 1,
                 m_content);
  ComboItemArray targets;
  targets.append(ComboItem::make(GlobalFunctions::GetLocalString("Configure_Schedule_Copy_All"), 0, 0, 0));
  for (int k = 1; k <= sources; ++k) {
    targets.append(
        ComboItem::make(platform::TextFormat::fill(GlobalFunctions::GetLocalString(copyFormat), {k}), k, k, k));
  }
  m_scheduleCopy = AddComboToView({right - 270, y, 160, kLine}, targets, 0, kScheduleCopyComboTag, m_content);
  if (m_scheduleCopy) {
    m_scheduleCopy->setTag(kScheduleCopyComboTag);
    m_scheduleCopy->SetPopoverUpShow();
    m_scheduleCopy->setDelegate(this);
  }
  const auto image = GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_btn_back"));
  BaseNSButton* copy =
      styled(AddButtonToView({right - 90, y, 90, 31}, GlobalFunctions::GetLocalString("Configure_Schedule_Copy_Action"),
                             image, image, 0, m_content));
  if (copy) connect(copy, &BaseNSButton::clicked, this, [this] { CopyResponse(); });
}

void ROV3AlarmItemView::SetDataToSchedule(int source) {
  if (!scheduleHeld()) return;
  WeekScheduleBars::Draw(m_scheduleBars, m_buffers.m_schedule.record(source));
}

void ROV3AlarmItemView::SaveCurrentScheduleToChannel(int source) {
  if (!scheduleHeld()) return;
  m_buffers.m_schedule.store(source, WeekScheduleBars::Sample(m_scheduleBars));
}

void ROV3AlarmItemView::ScheduleSourceChanged() {
  if (!m_scheduleSource) return;
  const int source = valueOf(m_scheduleSource);
  if (source == m_lastSource) return;
  SaveCurrentScheduleToChannel(m_lastSource);
  m_lastSource = source;
  SetDataToSchedule(source);
}

void ROV3AlarmItemView::CopyResponse() {
  if (!scheduleHeld() || !m_scheduleCopy) return;
  const int target = valueOf(m_scheduleCopy);
  if (target == 0) m_buffers.m_schedule.storeAll(WeekScheduleBars::Sample(m_scheduleBars));
  else SaveCurrentScheduleToChannel(target - 1);
}

void ROV3AlarmItemView::UpdateMotionScheduleUI() {
  m_lastSource = valueOf(m_scheduleSource);
  SetDataToSchedule(m_lastSource);
  if (m_scheduleCopy) m_scheduleCopy->SetIntVale(0);
}

void ROV3AlarmItemView::SaveSchedule(int tag) {
  if (m_iLastTableIndex != tag) return;
  SaveCurrentScheduleToChannel(valueOf(m_scheduleSource));
  send(AlarmSaveBlocks::schedule(m_buffers, counts(), scheduleItem(tag)));
}

// ---- the area and trigger dialogs

void ROV3AlarmItemView::AreaResponse(BaseNSButton* button) {
  if (button) InitAreaUI(button->tag() - kAreaButtonBase);
}

void ROV3AlarmItemView::InitAreaUI(int channel) {
  if (!m_content || channel < 0 || channel >= counts().n) return;
  removeTriggerView();
  CancelArea();
  m_areaView = new MotionAreaDialog(platform::ViewFrame::frame(m_content), *this, m_buffers.m_lAlarmArea, channel);
  platform::ViewFrame::addSubview(this, m_areaView);
  m_areaView->show();
  m_content->hide();
}

void ROV3AlarmItemView::SaveArea() {
  if (m_areaView) m_areaView->Save();
}

void ROV3AlarmItemView::CancelArea() {
  if (!m_areaView) return;
  m_areaView->Stop();
  platform::ViewFrame::removeFromSuperview(m_areaView);
  m_areaView = nullptr;
  if (m_content) m_content->show();
}

void ROV3AlarmItemView::TriggerResponse(BaseNSButton* button) {
  if (button) InitTriggerUI(button->tag() - kTriggerButtonBase);
}

void ROV3AlarmItemView::InitTriggerUI(int source) {
  const AlarmCounts k = counts();
  const bool allSensors = source == configure::AlarmTriggerForm::kAllSensors;
  if (!m_content || (!allSensors && (source < 0 || source >= kMax))) return;
  removeTriggerView();
  configure::AlarmTriggerForm::Scope scope;
  scope.source = source;
  scope.channels = k.n;
  scope.outputs = k.m;
  scope.sensors = k.s;
  scope.videoLoss = m_iLastTableIndex == ConfigPageTag::AlarmVideoLoss;
  scope.nvr = k.nvr;
  m_triggerDialog = new AlarmTriggerDialog(platform::ViewFrame::frame(m_content), *this, m_buffers, scope);
  platform::ViewFrame::addSubview(this, m_triggerDialog);
  m_triggerDialog->show();
  m_triggerView = m_triggerDialog.data();
  m_triggerChannel = source;
  m_content->hide();
}

void ROV3AlarmItemView::SaveTrigger() {
  if (m_triggerDialog) m_triggerDialog->Store();
  CancelTrigger();
}

void ROV3AlarmItemView::CancelTrigger() {
  if (m_triggerDialog) removeTriggerView();
}

// The dialogs' combos: the trigger dialog's PTZ types (2200 + c), the area
// dialog's channel (2300); its sensitivity (2301) is read at Save.
void ROV3AlarmItemView::DialogComboNotify(int32_t tag) {
  if (tag == kAreaChannelComboTag && m_areaView) m_areaView->SwitchChannel();
  const int channel = tag - kPtzTypeComboBase;
  if (channel >= 0 && channel < counts().n && m_triggerDialog) m_triggerDialog->TypeChanged(channel);
}

// Before a sub-page's controls go: the trigger dialog's combos stop
// reporting and the area dialog is cancelled.
void ROV3AlarmItemView::DetachDialogs() {
  if (m_triggerDialog) m_triggerDialog->DetachTypeCombos();
  CancelArea();
}

void ROV3AlarmItemView::OnVideoDateFormatHead(int channel, const device::tagBITMAPINFOHEADER& format) {
  if (m_areaView) m_areaView->OnVideoDateFormatHead(channel, format);
}

void ROV3AlarmItemView::OnVideoDate(int channel, const uint8_t* data, int length, int64_t timeStamp, bool iFrame,
                                    int32_t frameIndex) {
  if (m_areaView) m_areaView->OnVideoDate(channel, data, length, timeStamp, iFrame, frameIndex);
}

void ROV3AlarmItemView::UpdatePlayerChannel(int state) {
  if (m_areaView) m_areaView->UpdatePlayerState(state);
}
