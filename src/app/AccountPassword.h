#pragma once

#include <QString>

// The local account's password as Account.plist keeps it: a salted,
// self-describing Argon2id hash. An older file may still hold the password
// itself; such a value is compared as it stands until it is rewritten.
class AccountPassword {
 public:
  AccountPassword() = delete;

  // The stored form of password; empty when hashing failed (out of memory).
  static QString hash(const QString& password);
  // True when stored is a hash made by hash().
  static bool isHash(const QString& stored);
  // True when typed is the password stored stands for (exact comparison for
  // a clear value read from an older file).
  static bool matches(const QString& stored, const QString& typed);
};
