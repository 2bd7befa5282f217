#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

#include "platform/CredentialStore.h"

class AccountRecord;
namespace platform {
class KeyringWorker;
}

// The remembered password of the local login in the credential store, read
// and kept on the keyring thread, so that the login screen never waits for
// the keyring: each answer comes back to the main thread. It lives
// as long as the main view, so that a password kept at a login is still
// stored after the login screen has gone. Main thread only.
class RememberedPassword {
 public:
  RememberedPassword();
  ~RememberedPassword();
  RememberedPassword(const RememberedPassword&) = delete;
  RememberedPassword& operator=(const RememberedPassword&) = delete;

  // Asks for the password, also of a keyring that ran out of time before;
  // done gets the answer.
  void read(std::function<void(const platform::CredentialStore::Lookup&)> done);
  // Stores the record's password while remember is on (and it is not empty),
  // else removes the entry; a store the keyring did not take is told to
  // notKept.
  void keep(const AccountRecord& record, std::function<void()> notKept);
  // Removes the remembered password and the device passwords under
  // deviceKeys (the account reset), after every keyring call asked before
  // (the device list's too).
  void forget(const QStringList& deviceKeys);
  // Answers still to come.
  bool busy() const { return m_waiting > 0; }

 private:
  std::function<void(const platform::CredentialStore::Lookup&)> m_read;
  std::function<void()> m_notKept;
  int m_waiting = 0;
  std::unique_ptr<platform::KeyringWorker> m_keyring;
};
