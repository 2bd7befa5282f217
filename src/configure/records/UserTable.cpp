/*
 * Turns a user-table payload into a list of accounts and a list back into a full block. The list
 * drops unused slots, so an account's index is not its slot number, and saving can move an account
 * to a lower slot. The remaining functions supply display texts and a lookup by name bytes over
 * such a list.
 */
#include "configure/records/UserTable.h"

#include "configure/records/ConfigBlockWriter.h"
#include "device/UserGroup.h"
#include "device/codec/LittleEndian.h"

#include <algorithm>

namespace configure {

std::vector<Account> UserTable::read(std::span<const uint8_t> payload) {
  std::vector<Account> accounts;
  // A cut-off last record is not counted: with 140-byte records, 300 bytes hold two and the other
  // 20 are ignored.
  const size_t count = std::min(payload.size() / _user_info::kWireSize, kSlots);
  for (size_t s = 0; s < count; ++s) {
    const auto record = _user_info::decode(payload.subspan(s * _user_info::kWireSize));
    if (record && record->group != static_cast<uint32_t>(device::UserGroup::kEmpty)) accounts.emplace_back(*record);
  }
  return accounts;
}

std::vector<uint8_t> UserTable::saveBlock(const std::vector<Account>& accounts) {
  std::vector<uint8_t> records;
  device::LittleEndian::Writer out(records);
  const size_t listed = std::min(accounts.size(), kSlots);
  for (size_t s = 0; s < listed; ++s) accounts[s].record().encode(out);
  // The block declares all 64 slots, so the unused ones are filled: three accounts leave 61
  // records of zeros.
  out.zeros((kSlots - listed) * _user_info::kWireSize);
  ConfigBlockWriter block;
  block.addRecords(kItem, kSlots, _user_info::kWireSize, records);
  return *block.build();
}

QString UserTable::groupLabelKey(uint32_t group) {
  switch (static_cast<device::UserGroup>(group)) {
    case device::UserGroup::kAdministrator: return QStringLiteral("Configure_Account_UI_UserType_Admin");
    case device::UserGroup::kAdvanced: return QStringLiteral("Configure_Account_UI_UserType_Advance");
    case device::UserGroup::kNormal: return QStringLiteral("Configure_Account_UI_UserType_Normal");
    default: return QString();
  }
}

QString UserTable::macText(const Account& account) {
  return QString::asprintf("%02X-%02X-%02X-%02X-%02X-%02X", account.GetMacAddress(0), account.GetMacAddress(1),
                           account.GetMacAddress(2), account.GetMacAddress(3), account.GetMacAddress(4),
                           account.GetMacAddress(5));
}

int UserTable::indexOfName(const std::vector<Account>& accounts, const QByteArray& nameBytes) {
  for (size_t i = 0; i < accounts.size(); ++i) {
    // With duplicate names the lowest index wins.
    if (accounts[i].nameBytes() == nameBytes) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace configure
