#pragma once

#include <QString>

// The one local account and the last login, as Account.plist keeps them: an
// array of eight strings (created flag, account user name, account password
// hash, last user name, an always empty password slot, remember flag,
// automatic-login flag, help flag). The remembered password lives in the
// credential store while remember is on (RememberedPassword reads and keeps
// it off the main thread). The file is outside input: a missing, short or
// damaged file is read as far as it goes.
class AccountRecord {
 public:
  static constexpr int kEntryCount = 8;

  // ~/Library/Preferences/Account.plist under the preferences folder.
  static QString path();
  // The credential-store entry of the remembered password of this
  // preferences folder.
  static QString credentialKey();

  // Fills the fields from the file; a missing or unreadable file leaves
  // every field as it was (false). An unreadable file is moved aside
  // (UnreadableCopy); one that cannot be is left in place, and no write of
  // this record replaces it (leftInPlace()). An entry that is not a string,
  // or beyond the end of a shorter array, leaves its field as it was. An
  // empty password slot leaves the password to the credential store
  // (passwordInStore()).
  bool ReadAccountConfigure();
  // Writes all eight entries atomically (mode 0600), hashing a clear account
  // password first; the remembered password is the credential store's
  // business (RememberedPassword::keep). A failed write logs "Write failed"
  // and changes nothing else (false).
  bool WriteAccountConfigure();
  // The last read found a file it could not read and could not move aside.
  bool leftInPlace() const { return m_leftInPlace; }
  // The last read found the password slot empty: the remembered password,
  // if any, is the credential store's.
  bool passwordInStore() const { return m_passwordInStore; }

  // Back to no account: empty strings, every flag off.
  void clear();

  bool m_bCreateAccount = false;
  QString m_strAccountUserName;
  QString m_strAccountPassword;
  QString m_strUserName;
  QString m_strPassword;
  bool m_bRememberInfo = false;
  bool m_bAutoLogin = false;
  bool m_bNeedShowHelp = true;

 private:
  void applyEntry(int index, const QString& text);
  void keepUnreadableCopy();

  bool m_passwordInStore = false;
  bool m_leftInPlace = false;
};
