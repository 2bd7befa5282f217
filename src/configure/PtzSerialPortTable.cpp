/*
 * Edits the serial settings of all channels in a table with one extra row that can stand for every
 * channel. build creates the controls from a PtzSerialTable, update refreshes the channel rows,
 * and rows and allRow read the controls back without storing anything. The choose-all box decides
 * which side can be edited: either the channel rows or the extra row. Only that box reports to a
 * delegate, which is expected to lead to chooseAllChanged; the other controls are read on demand.
 */
#include "configure/PtzSerialPortTable.h"

#include "configure/ComboValue.h"
#include "configure/PtzTableParts.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLimitText.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"

#include <optional>

using configure::PtzSerialTable;
using Parts = PtzTableParts;

namespace {
// Null for a channel outside the array, for one without a row and for a control already destroyed.
// The loops over kMaxChannels rely on this to pass over channels that were not built.
template <typename T, size_t N>
T* serialControl(const std::array<QPointer<T>, N>& controls, int k) {
  return k >= 0 && static_cast<size_t>(k) < N ? controls[static_cast<size_t>(k)].data() : nullptr;
}

// An empty combo gives no value at all, which keeps "nothing to choose from" apart from a chosen
// protocol 0.
std::optional<int> serialProtocolOf(const BaseNSComboBox* combo) {
  if (!configure::comboHasItems(combo)) return std::nullopt;
  return combo->GetIntValue();
}
}  // namespace

BaseNSCheckBox* PtzSerialPortTable::enable(int channel) const { return serialControl(m_enable, channel); }
BaseNSLimitText* PtzSerialPortTable::address(int channel) const { return serialControl(m_address, channel); }
BaseNSComboBox* PtzSerialPortTable::baud(int channel) const { return serialControl(m_baud, channel); }
BaseNSComboBox* PtzSerialPortTable::protocol(int channel) const { return serialControl(m_protocol, channel); }

// n must not exceed kMaxChannels, as the control arrays are indexed by channel without a check.
// Call forget before building again, so that no pointer to an old row remains.
void PtzSerialPortTable::build(QWidget* content, int n, const PtzSerialTable& serial, const ComboItemArray& protocols,
                               CHECKBOXNOTIFY* delegate, int chooseAllTag) {
  if (!content) return;
  // Parts::build adds a row to the count it gets, and that row is the choose-all row: 4 channels
  // fill rows 0 to 3 and choose-all takes row 4.
  const ConfigTable table = Parts::build(content,
                                         {{"Configure_PTZ_SerialPort_Channel", 0.1},
                                          {"Configure_PTZ_SerialPort_Enable", 0.1},
                                          {"Configure_PTZ_SerialPort_Address", 0.3},
                                          {"Configure_PTZ_SerialPort_BaudRate", 0.25},
                                          {"Configure_PTZ_SerialPort_Protocol", 0.25}},
                                         n);
  QWidget* doc = table.document();
  if (!doc) return;
  const double cw = platform::ViewFrame::bounds(doc).width;
  const double rh = Parts::kRowHeight;
  ComboItemArray bauds;
  const QStringList titles = PtzSerialTable::baudTitles();
  // An item's value is its position in the titles, so the baud rate held in the table is an index:
  // the third title stands for 2.
  for (qsizetype k = 0; k < titles.size(); ++k) bauds.append(ComboItem::make(titles[k], static_cast<int32_t>(k)));
  // Baud rate and protocol are both a quarter of the width, so one helper serves them with x as
  // the column's left edge. In a document 800 wide the combo is 180 wide, with 10 points free on
  // each side.
  auto combo = [&](double x, double y, const ComboItemArray& items, int value) {
    BaseNSComboBox* box = BaseView_UI::AddComboToView({x + 10, y + 3, cw * 0.25 - 20, rh - 6}, items, 0, 0, doc);
    if (box) box->SetIntVale(value);
    return box;
  };
  for (int c = 0; c < n; ++c) {
    const double y = table.rowY(c);
    const auto& info = serial.at(c);
    Parts::addRowNumber(doc, y, cw * 0.1, c);
    const auto k = static_cast<size_t>(c);
    m_enable[k] = Parts::addRowCheckBox(doc, cw * 0.1 + 10, y, 30, QString(), info.bEnable != 0, 0);
    m_address[k] = BaseView_UI::AddSpecialEditToView({cw * 0.2 + 10, y + 3, cw * 0.3 - 20, rh - 6},
                                                     QString::asprintf("%d", info.devAddr), QString(), 0, doc);
    // The length limit alone would still admit 999, so the range limit holds the address to one
    // byte, 0 to 255.
    if (auto* edit = m_address[k].data()) {
      edit->SetupNumberLimit();
      edit->SetupLengthLimit(0, 3);
      edit->SetupNumberRangeLimit(0, 255);
    }
    m_baud[k] = combo(cw * 0.5, y, bauds, info.baudRate);
    m_protocol[k] = combo(cw * 0.75, y, protocols, info.protocol);
    BaseView_UI::AddSperatorLineToView({0, y - 4, cw, 1}, doc);
  }
  const double y = table.rowY(n);
  // The choose-all row's controls stand under the channel rows' own.
  m_chooseAll = Parts::addRowCheckBox(doc, 5, y, cw * 0.1,
                                      GlobalFunctions::GetLocalString("Configure_PTZ_SerialPort_ChooseAll"), false,
                                      chooseAllTag);
  if (m_chooseAll) m_chooseAll->setDelegate(delegate);
  // The extra row starts disabled, to match a choose-all box that starts unchecked.
  m_enableAll = Parts::addRowCheckBox(doc, cw * 0.1 + 10, y, 30, QString(), true, 0);
  if (m_enableAll) m_enableAll->SetCheckEnable(false);
  m_addressAll =
      BaseView_UI::AddSpecialEditToView({cw * 0.2 + 10, y + 3, cw * 0.3 - 20, rh - 6}, QString(), QString(), 0, doc);
  // This field stays disabled even while choose-all is checked: chooseAllChanged does not touch it
  // and allRow does not read it, so one address is never offered for all channels.
  if (m_addressAll) m_addressAll->setEnabled(false);
  m_baudAll = combo(cw * 0.5, y, bauds, PtzSerialTable::kDefaultBaud);
  if (m_baudAll) m_baudAll->SetEnable(false);
  m_protocolAll = combo(cw * 0.75, y, protocols, 0);
  if (m_protocolAll) m_protocolAll->SetEnable(false);
}

// Goes through all possible channels and not just the n that were built, since the accessors
// return null for the rest. The choose-all row keeps its values.
void PtzSerialPortTable::update(const PtzSerialTable& serial) {
  for (int c = 0; c < kMaxChannels; ++c) {
    const auto& info = serial.at(c);
    if (auto* box = enable(c)) box->SetCheckState(info.bEnable != 0);
    if (auto* edit = address(c)) edit->setText(QString::asprintf("%d", info.devAddr));
    if (auto* combo = baud(c)) combo->SetIntVale(info.baudRate);
    if (auto* combo = protocol(c)) combo->SetIntVale(info.protocol);
  }
}

void PtzSerialPortTable::chooseAllChanged() {
  // Once the box has been removed there is no state to follow, and the controls stay as they are.
  if (!m_chooseAll) return;
  const bool on = m_chooseAll->GetCheckState();
  for (int c = 0; c < kMaxChannels; ++c) {
    // Only the ability to edit changes; the values remain in the channel rows and are there again
    // when choose-all is unchecked.
    if (auto* box = enable(c)) box->SetCheckEnable(!on);
    if (auto* edit = address(c)) edit->setEnabled(!on);
    if (auto* combo = baud(c)) combo->SetEnable(!on);
    if (auto* combo = protocol(c)) combo->SetEnable(!on);
  }
  if (m_enableAll) m_enableAll->SetCheckEnable(on);
  if (m_baudAll) m_baudAll->SetEnable(on);
  if (m_protocolAll) m_protocolAll->SetEnable(on);
}

// Always gives n rows, so the position in the result is the channel. A channel without controls
// yields a disabled row with an empty address, baud 0 and no protocol.
std::vector<PtzSerialTable::Row> PtzSerialPortTable::rows(int n) const {
  std::vector<PtzSerialTable::Row> out;
  for (int c = 0; c < n; ++c) {
    PtzSerialTable::Row row;
    row.enable = enable(c) && enable(c)->GetCheckState();
    row.address = address(c) ? address(c)->getText() : QString();
    row.baud = baud(c) ? baud(c)->GetIntValue() : 0;
    row.protocol = serialProtocolOf(protocol(c));
    out.push_back(row);
  }
  return out;
}

// Reads the extra row whether or not choose-all is checked, so the caller must look at "on" before
// using the rest. A missing baud combo gives the same default that build shows.
PtzSerialTable::AllRow PtzSerialPortTable::allRow() const {
  PtzSerialTable::AllRow all;
  all.on = m_chooseAll && m_chooseAll->GetCheckState();
  all.enable = m_enableAll && m_enableAll->GetCheckState();
  all.baud = m_baudAll ? m_baudAll->GetIntValue() : PtzSerialTable::kDefaultBaud;
  all.protocol = serialProtocolOf(m_protocolAll);
  return all;
}

void PtzSerialPortTable::removeChooseAll() {
  if (!m_chooseAll) return;
  // Detached first, so that the box cannot report once it is off the table. From then on allRow
  // returns "on" as false.
  m_chooseAll->setDelegate(nullptr);
  platform::ViewFrame::removeFromSuperview(m_chooseAll);
  m_chooseAll = nullptr;
}

// Only the pointers are dropped; the widgets stay with their document. The delegate has to be
// cleared before that, while the box can still be reached.
void PtzSerialPortTable::forget() {
  if (m_chooseAll) m_chooseAll->setDelegate(nullptr);
  m_enable.fill(nullptr);
  m_address.fill(nullptr);
  m_baud.fill(nullptr);
  m_protocol.fill(nullptr);
  m_chooseAll = m_enableAll = nullptr;
  m_addressAll = nullptr;
  m_baudAll = m_protocolAll = nullptr;
}
