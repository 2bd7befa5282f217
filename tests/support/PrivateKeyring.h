#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// A session bus and a keyring of one test program's own, so that it can lock
// the keyring without disturbing the programs running beside it. Both
// daemons are children of this process and stopped by it. The keyring
// connection of a process lasts for the process: start this before anything
// reaches the keyring.
class PrivateKeyring {
 public:
  ~PrivateKeyring();

  // Starts both; the empty text when they run, else why not.
  QString start();
  // A fresh daemon unlocks the keyring from its file with the password.
  bool startKeyring();
  void stopKeyring();
  // Sends the keyring daemon a signal (SIGSTOP, SIGCONT, SIGKILL), as a
  // desktop whose daemon hangs or dies does.
  void signalKeyring(int signal);
  // Locks the collection as a screen locker would, through the service.
  bool lock();
  // Unlocks it with its password, as the desktop's unlock dialog does.
  bool unlock();
  // "true" or "false", or empty when the service does not answer.
  QString lockedState();
  // The entry under attribute = key as another keyring client sees it, or
  // "<none>".
  static QString lookUp(const QString& attribute, const QString& key);

 private:
  static QString dbusSend(QStringList arguments);

  QTemporaryDir m_dir;
  QProcess m_bus;
  std::unique_ptr<QProcess> m_keyring;
};
