/*
 * Hands password requests to the keyring worker and its answers to the callbacks given to read and
 * keep. Each request adds one to m_waiting and each answer takes one off, which is what busy goes
 * by. Each callback has a single slot, so a later read or keep replaces the one before.
 */
#include "app/RememberedPassword.h"

#include "app/AccountRecord.h"
#include "app/ShellLog.h"
#include "platform/KeyringWorker.h"

using platform::KeyringWorker;

RememberedPassword::RememberedPassword()
    : m_keyring(std::make_unique<KeyringWorker>([this](const KeyringWorker::Answer& answer) {
        --m_waiting;
        switch (answer.kind) {
          case KeyringWorker::Kind::Lookup:
          case KeyringWorker::Kind::LookupAgain:
            // Emptied before the call, so that the callback runs once and may itself ask for
            // another read.
            if (m_read && answer.found) std::exchange(m_read, nullptr)(*answer.found);
            break;
          case KeyringWorker::Kind::Store:
            if (answer.stored) break;
            qCWarning(lcShell) << "the remembered password could not be put into the keyring";
            if (m_notKept) m_notKept();
            break;
          case KeyringWorker::Kind::Remove:
            if (answer.stored) break;
            if (answer.key == AccountRecord::credentialKey()) {
              qCWarning(lcShell) << "the remembered password could not be removed from the keyring";
            } else {
              qCWarning(lcShell).noquote() << "the password of device" << answer.key
                                           << "could not be removed from the keyring";
            }
            break;
        }
      })) {}

// Defined here, where KeyringWorker is a complete type, as the unique_ptr needs it to delete the
// worker.
RememberedPassword::~RememberedPassword() = default;

void RememberedPassword::read(std::function<void(const platform::CredentialStore::Lookup&)> done) {
  m_read = std::move(done);
  ++m_waiting;
  m_keyring->LookupAgain(AccountRecord::credentialKey());
}

void RememberedPassword::keep(const AccountRecord& record, std::function<void()> notKept) {
  m_notKept = std::move(notKept);
  ++m_waiting;
  if (record.m_bRememberInfo && !record.m_strPassword.isEmpty()) {
    m_keyring->Store(AccountRecord::credentialKey(), record.m_strPassword);
  } else {
    m_keyring->Remove(AccountRecord::credentialKey());
  }
}

void RememberedPassword::forget(const QStringList& deviceKeys) {
  for (const QString& key : deviceKeys) {
    ++m_waiting;
    m_keyring->Remove(key);
  }
  // Counted like the others: with three device keys m_waiting rises by four.
  ++m_waiting;
  m_keyring->Remove(AccountRecord::credentialKey());
}
