#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "configure/records/Account.h"

namespace configure {

// A recorder's user table, item 278: 64 slots of one record each. A reply
// lists the accounts of the slots in use among the first 64; a save writes
// every slot, the listed accounts packed from slot 0 in list order.
class UserTable {
 public:
  static constexpr int kItem = 278;
  static constexpr size_t kSlots = 64;
  static constexpr size_t kBlockSize = 12 + 8 + kSlots * _user_info::kWireSize;

  static std::vector<Account> read(std::span<const uint8_t> payload);
  // The 8980-byte block; accounts beyond the 64th are not written.
  static std::vector<uint8_t> saveBlock(const std::vector<Account>& accounts);

  // The label key of a group, empty for a group without one.
  static QString groupLabelKey(uint32_t group);
  // The six MAC bytes as "%02X-%02X-%02X-%02X-%02X-%02X".
  static QString macText(const Account& account);
  // The first account whose name field holds exactly these bytes, or -1.
  static int indexOfName(const std::vector<Account>& accounts, const QByteArray& nameBytes);
};

}  // namespace configure
