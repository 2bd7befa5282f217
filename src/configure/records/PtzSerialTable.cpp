/*
 * Decodes the serial item into a fixed table of channels and builds the save block from the page's
 * rows. The two directions are separate: saveBlock is static and works from the rows alone,
 * without the table that read fills.
 */
#include "configure/records/PtzSerialTable.h"

#include "configure/records/ConfigBlockWriter.h"
#include "configure/records/ConfigureLog.h"

#include <algorithm>

namespace configure {

QStringList PtzSerialTable::baudTitles() {
  return {QStringLiteral("110"),   QStringLiteral("300"),    QStringLiteral("600"),    QStringLiteral("1200"),
          QStringLiteral("2400"),  QStringLiteral("4800"),   QStringLiteral("9600"),   QStringLiteral("19200"),
          QStringLiteral("38400"), QStringLiteral("57600"),  QStringLiteral("115200"), QStringLiteral("230400"),
          QStringLiteral("460800"), QStringLiteral("921600")};
}

bool PtzSerialTable::read(int itemId, std::span<const uint8_t> payload) {
  if (itemId != kItem) return false;
  // Trailing bytes short of a whole record are dropped by the division.
  const size_t records = payload.size() / _ptz_serial_info::kWireSize;
  if (records > static_cast<size_t>(kMaxChannels)) {
    qCInfo(lcConfigure) << "serial item holds" << records << "records, the first" << kMaxChannels << "kept";
  }
  for (size_t c = 0; c < records && c < m_info.size(); ++c) {
    m_info[c] = _ptz_serial_info::decode(payload.subspan(c * _ptz_serial_info::kWireSize, _ptz_serial_info::kWireSize));
  }
  return true;
}

const _ptz_serial_info& PtzSerialTable::at(int channel) const {
  // A channel out of range gets this shared default record, so the returned reference is valid for
  // any number.
  static const _ptz_serial_info none;
  return channel >= 0 && channel < kMaxChannels ? m_info[static_cast<size_t>(channel)] : none;
}

PtzSerialTable::Save PtzSerialTable::saveBlock(const std::vector<Row>& rows, const AllRow& all) {
  Save out;
  std::vector<uint8_t> records;
  device::LittleEndian::Writer writer(records);
  for (const Row& row : rows) {
    const QString address = row.address.trimmed();
    // One blank address gives up the whole save, with block left unset, even when the choose-all
    // row is on.
    if (address.isEmpty()) {
      out.addressNil = true;
      return out;
    }
    _ptz_serial_info info;
    info.bEnable = (all.on ? all.enable : row.enable) ? 1 : 0;
    // Text that is no number becomes 0, and 300 becomes 255.
    info.devAddr = static_cast<uint8_t>(std::clamp(address.toInt(), 0, 255));
    info.baudRate = static_cast<uint8_t>(all.on ? all.baud : row.baud);
    // With choose-all on, a missing protocol there saves 0; the row's own is not used instead.
    info.protocol = static_cast<uint8_t>((all.on ? all.protocol : row.protocol).value_or(0));
    info.encode(writer);
  }
  ConfigBlockWriter block;
  block.addRecords(kItem, rows.size(), _ptz_serial_info::kWireSize, records);
  out.block = block.build();
  return out;
}

}  // namespace configure
