/*
 * Decides whether an account may be added or its password changed, from the values passed in
 * alone. Nothing is stored or altered here: an empty result means that every check passed. The
 * confirmation is compared last, so a length problem is reported before a mismatch.
 */
#include "configure/records/UserChecks.h"

#include "configure/records/UserTable.h"

namespace configure {

namespace {
uint64_t byteLength(const QString& text) { return static_cast<uint64_t>(text.toUtf8().size()); }
}  // namespace

QString UserChecks::canAdd(const std::vector<Account>& listed) {
  return listed.size() >= UserTable::kSlots ? QStringLiteral("Configure_Account_MaxCount") : QString();
}

QString UserChecks::add(const std::vector<Account>& listed, const QString& name, const QString& password,
                        const QString& confirm, uint32_t maxNameLength, uint32_t maxPasswordLength) {
  // An empty name is left to the next check, so it answers Invalid even when a listed account has
  // an empty name field.
  if (UserTable::indexOfName(listed, Account::fieldBytes(name)) >= 0 && !name.isEmpty()) {
    return QStringLiteral("Configure_Account_Username_Exist");
  }
  if (name.isEmpty() || byteLength(name) > maxNameLength) return QStringLiteral("Configure_Account_Username_Invalid");
  if (byteLength(password) > maxPasswordLength) return QStringLiteral("Configure_Account_Password_Invalid");
  if (password != confirm) return QStringLiteral("Configure_Account_Password_Mismatch");
  return QString();
}

QString UserChecks::changePassword(const Account& current, const QString& oldPassword, const QString& newPassword,
                                   const QString& confirm, uint32_t maxPasswordLength) {
  // The typed password is compared in the form Account::fieldBytes gives it, not as text.
  if (Account::fieldBytes(oldPassword) != current.passwordBytes()) {
    return QStringLiteral("Configure_Account_Password_OldCheck");
  }
  // Unlike add, which accepts an empty password, a change requires one.
  if (newPassword.isEmpty() || byteLength(newPassword) > maxPasswordLength) {
    return QStringLiteral("Configure_Account_Password_Invalid");
  }
  if (newPassword != confirm) return QStringLiteral("Configure_Account_Password_Mismatch");
  return QString();
}

}  // namespace configure
