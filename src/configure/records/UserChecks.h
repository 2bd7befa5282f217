#pragma once

#include <QString>

#include <cstdint>
#include <vector>

#include "configure/records/Account.h"

namespace configure {

// The checks of the users page's dialogs, in their order; each answers the
// alert key of the first that fails, or an empty text. Lengths are counted
// in UTF-8 bytes and names compared as bytes.
class UserChecks {
 public:
  // The table has 64 slots: a 65th account could not be saved.
  static QString canAdd(const std::vector<Account>& listed);
  static QString add(const std::vector<Account>& listed, const QString& name, const QString& password,
                     const QString& confirm, uint32_t maxNameLength, uint32_t maxPasswordLength);
  static QString changePassword(const Account& current, const QString& oldPassword, const QString& newPassword,
                                const QString& confirm, uint32_t maxPasswordLength);
};

}  // namespace configure
