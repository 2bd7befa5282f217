/*
 * Builds the local settings page as a column of numbered rows and moves values between its
 * controls and the GlobalFunctions store. SetupUI() fills the controls from the store,
 * DefaultResponse() changes only the controls, and SaveResponse() copies them to the store and
 * then has it written out. Defaults therefore take effect only after a save. Two switches are
 * hidden but still take part in all three steps.
 */
#include "configure/DVRLocalItemView.h"

#include "configure/records/ConfigureLog.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSLimitText.h"
#include "ui/BaseNSSwitch.h"
#include "ui/ComboItem.h"
#include "ui/GlobalFunctions.h"

namespace {
constexpr double kLocalLeft = 50;
constexpr double kLocalRowHeight = 30;
// The title key holds two zero-width spaces between "Dis" and "play".
const char* const kDisplayTitleKey = "Configure_Local_Dis\xE2\x80\x8B\xE2\x80\x8BplayTitle";

}  // namespace

DVRLocalItemView::DVRLocalItemView(const platform::Rect& frame) : ConfigureItemBaseView(frame) {}

DVRLocalItemView::~DVRLocalItemView() { qCInfo(lcConfigure) << "Local dealloc"; }

// Frames count from the bottom, so a higher row number gives a smaller y. With a height of 600 and
// a top position of 0, row 0 is at 540 and row 1 at 500.
double DVRLocalItemView::rowY(int row) const {
  const double h = platform::ViewFrame::bounds(const_cast<DVRLocalItemView*>(this)).height;
  return h - m_fTopPosition - 20 - kRowSpacing * (row + 1);
}

void DVRLocalItemView::titleRow(int row, const QString& key) {
  const double w = platform::ViewFrame::bounds(this).width;
  AddTitleLableToView({kLocalLeft, rowY(row), w / 2, kLocalRowHeight}, GlobalFunctions::GetLocalString(key), 1, this);
  // The line lies in the 10 points that a 30-point row leaves free of its 40-point step, so it
  // touches neither this row's text nor the next row.
  AddSperatorLineToView({kLocalLeft, rowY(row) - 4, w - 2 * kLocalLeft, 2}, this);
}

QWidget* DVRLocalItemView::labelRow(int row, const QString& key) {
  const double w = platform::ViewFrame::bounds(this).width;
  return AddLableToView({kLocalLeft + 30, rowY(row), w / 2 - kLocalLeft, kLocalRowHeight}, GlobalFunctions::GetLocalString(key), 1,
                        this);
}

// The format must take exactly one int: 2 with "%d MB" shows "2 MB", while the item's value stays
// 2. That value is what SaveResponse() reads back.
BaseNSComboBox* DVRLocalItemView::comboRow(int row, const QString& key, std::initializer_list<int> values,
                                           const char* format, int current) {
  labelRow(row, key);
  ComboItemArray items;
  for (int v : values) items.append(ComboItem::make(QString::asprintf(format, v), v));
  const double w = platform::ViewFrame::bounds(this).width;
  BaseNSComboBox* combo = AddComboToView({w / 2, rowY(row), 160, kLocalRowHeight}, items, 0, 1, this);
  if (combo) combo->SetIntVale(current);
  return combo;
}

// A hidden row hides its label too, and its switch still exists and holds its value.
BaseNSSwitch* DVRLocalItemView::switchRow(int row, const QString& key, bool on, bool hidden) {
  QWidget* label = labelRow(row, key);
  const double w = platform::ViewFrame::bounds(this).width;
  BaseNSSwitch* control = AddBaseUISwitchToView({w / 2, rowY(row), 80, kLocalRowHeight}, on, 1, this);
  if (hidden) {
    if (label) label->hide();
    if (control) control->hide();
  }
  return control;
}

// The row counter decides each place, so a new row has to advance it or it lands on the one
// before. The titles take rows 0, 3, 5 and 7.
void DVRLocalItemView::SetupUI() {
  const float start = m_fTopPosition;
  const double w = platform::ViewFrame::bounds(this).width;
  int row = 0;
  titleRow(row++, QStringLiteral("Configure_Local_Storage"));
  m_clipSize = comboRow(row++, QStringLiteral("Configure_Local_ClipSize"), {2, 4, 6, 8, 10, 12}, "%d MB",
                        GlobalFunctions::GetRecordClipSize());
  // The counter moves on only after the edit field is placed, as label and field share row 2.
  labelRow(row, QStringLiteral("Configure_Local_ReserveSize"));
  m_reserveSize = AddSpecialEditToView({w / 2, rowY(row), 160, kLocalRowHeight},
                                       QString::asprintf("%d", GlobalFunctions::GetReserverSize()), QString(), 1, this);
  if (m_reserveSize) m_reserveSize->SetupNumberLimit();
  ++row;
  titleRow(row++, QString::fromUtf8(kDisplayTitleKey));
  // The remember row is hidden; the next row takes its place.
  m_remember = switchRow(row, QStringLiteral("Configure_Local_RememberMode"), GlobalFunctions::GetRememberDisplayMode(),
                         true);
  m_dwell = comboRow(row++, QStringLiteral("Configure_Local_DefaultMode"), {5, 10, 15, 20, 25, 30}, "%d s",
                     GlobalFunctions::GetDefaultDisplayMode());
  titleRow(row++, QStringLiteral("Configure_Local_Alarm"));
  m_audioAlarm = switchRow(row++, QStringLiteral("Configure_Local_AudioAlarm"), GlobalFunctions::GetAudioAlarm(), false);
  titleRow(row++, QStringLiteral("Configure_Local_AutoConnect"));
  // This hidden switch shares row 8 with the reconnect interval, so the counter stays where it is.
  m_autoConnect = switchRow(row, QStringLiteral("Configure_Local_AutoConnect_Enable"), GlobalFunctions::GetAutoConnect(),
                            true);
  m_autoConnectTime = comboRow(row++, QStringLiteral("Configure_Local_AutoConnect_Time"), {20, 30, 40, 50, 60}, "%d s",
                               GlobalFunctions::GetAutoConnectTime());
  m_fTopPosition = start;
}

// The numbers set here for the lists are among the values SetupUI() offers: 2 MB, 5 s and 30 s.
void DVRLocalItemView::DefaultResponse() {
  if (m_clipSize) m_clipSize->SetIntVale(2);
  if (m_reserveSize) m_reserveSize->setText(QStringLiteral("1"));
  if (m_remember) m_remember->setOn(false);
  // The store's first dwell interval.
  if (m_dwell) m_dwell->SetIntVale(5);
  if (m_audioAlarm) m_audioAlarm->setOn(false);
  if (m_autoConnect) m_autoConnect->setOn(false);
  if (m_autoConnectTime) m_autoConnectTime->SetIntVale(30);
}

// The hidden switches are saved as well, which keeps their stored values unless DefaultResponse()
// has turned them off.
void DVRLocalItemView::SaveResponse() {
  if (m_clipSize) GlobalFunctions::SetRecordClipSize(m_clipSize->GetIntValue());
  // toInt() gives 0 for an empty text.
  if (m_reserveSize) GlobalFunctions::SetReserverSize(m_reserveSize->getText().toInt());
  if (m_remember) GlobalFunctions::SetRememberDisplayMode(m_remember->isOn());
  if (m_dwell) GlobalFunctions::SetDefaultDisplayMode(m_dwell->GetIntValue());
  if (m_audioAlarm) GlobalFunctions::SetAudioAlarm(m_audioAlarm->isOn());
  if (m_autoConnect) GlobalFunctions::SetAutoConnect(m_autoConnect->isOn());
  if (m_autoConnectTime) GlobalFunctions::SetAutoConnectTime(m_autoConnectTime->GetIntValue());
  // The write comes after all the setters, and its result picks the message shown.
  const bool written = GlobalFunctions::WriteLocalConfigure();
  UpdateInformation(GlobalFunctions::GetLocalString(written ? "Configure_Save_Succeed" : "Configure_Save_Failed"));
}
