#pragma once

#include <QPointer>

#include <array>
#include <vector>

#include "configure/records/PtzSerialTable.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSComboBox.h"
#include "ui/BaseNSLimitText.h"
#include "ui/ComboItem.h"

class CHECKBOXNOTIFY;
class QWidget;

// The serial-port table of the PTZ page: a row per channel (enable,
// address, baud rate, protocol) and the choose-all row under them, whose
// controls stand for every channel while it is checked.
class PtzSerialPortTable {
 public:
  static constexpr int kMaxChannels = configure::PtzSerialTable::kMaxChannels;

  // Builds the header and the rows of n channels in the content view; the
  // choose-all box reports to the delegate with chooseAllTag.
  void build(QWidget* content, int n, const configure::PtzSerialTable& serial, const ComboItemArray& protocols,
             CHECKBOXNOTIFY* delegate, int chooseAllTag);
  // Shows the values read from the device in the rows.
  void update(const configure::PtzSerialTable& serial);
  // Turns the rows' controls off while choose-all is checked, its row's on.
  void chooseAllChanged();
  // The rows of the first n channels and the choose-all row, as set.
  std::vector<configure::PtzSerialTable::Row> rows(int n) const;
  configure::PtzSerialTable::AllRow allRow() const;
  // Takes the choose-all box off the table.
  void removeChooseAll();
  // Forgets the controls, before the table is rebuilt.
  void forget();

  BaseNSCheckBox* enable(int channel) const;
  BaseNSLimitText* address(int channel) const;
  BaseNSComboBox* baud(int channel) const;
  BaseNSComboBox* protocol(int channel) const;
  BaseNSCheckBox* chooseAll() const { return m_chooseAll; }
  BaseNSCheckBox* enableAll() const { return m_enableAll; }
  BaseNSLimitText* addressAll() const { return m_addressAll; }
  BaseNSComboBox* baudAll() const { return m_baudAll; }
  BaseNSComboBox* protocolAll() const { return m_protocolAll; }

 private:
  std::array<QPointer<BaseNSCheckBox>, kMaxChannels> m_enable;
  std::array<QPointer<BaseNSLimitText>, kMaxChannels> m_address;
  std::array<QPointer<BaseNSComboBox>, kMaxChannels> m_baud;
  std::array<QPointer<BaseNSComboBox>, kMaxChannels> m_protocol;
  QPointer<BaseNSCheckBox> m_chooseAll, m_enableAll;
  QPointer<BaseNSLimitText> m_addressAll;
  QPointer<BaseNSComboBox> m_baudAll, m_protocolAll;
};
