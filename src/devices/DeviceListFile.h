#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "platform/KeyringWorker.h"
#include "platform/PlistValue.h"

class DeviceItem;
class DeviceList;

// DeviceList.plist in the preferences folder: an array of devices, each an
// array of six strings (name, address, port, user name, password, device
// UUID). Passwords go to the credential store under the device UUID and the
// file holds an empty string in their place; a password found in clear in an
// older file is read, moved to the store at once and blanked in the file.
// A write stores only the passwords the store does not hold yet (each
// device's PasswordState), so the store ends up as if every password had been
// stored again. The file is outside input: malformed elements are skipped
// with a log line and written back as they were, behind the devices, save
// for a password in their password slot, which is blanked at once. A file
// that cannot be read at all is moved aside (UnreadableCopy) as it is read;
// one that cannot be moved is never replaced. Files are written with mode
// 0600.
class DeviceListFile {
 public:
  static QString path();

  // Empties the list and fills it from the file; a missing or unreadable
  // file leaves it empty. A password the file holds in clear is stored (or,
  // in a skipped entry, dropped) and the file rewritten at once. A password
  // a keyring that is locked or does not answer holds back leaves its device
  // Unread: it is never taken as empty. A device UUID that
  // is unusable or repeats an earlier entry's is made anew.
  void ReadDeviceListFromFile(DeviceList& list);
  // The same without waiting for the keyring: the list is filled from the
  // file at once, and the keyring is asked on the keyring thread, device by
  // device. A device whose password is asked stays Reading (not logged into)
  // until its answer; the password-read handler is told of each device whose
  // answer came. A clear password is usable at once; the file keeps it until
  // the keyring has taken it, and is then written without it. A password the
  // operator sets meanwhile is never replaced by a late answer.
  void ReadDeviceListInBackground(DeviceList& list);
  // Writes the list (also an empty one); false on failure, logged as
  // "Write server list failed" and told to the save-failed handler. The
  // passwords it changes are stored (an empty one: cleared), and the entries
  // of devices gone cleared, on the keyring's thread: a device stays Pending
  // (logged into with the password in memory) until the keyring has taken
  // its password, and a password the keyring does not take is told once.
  bool SaveDeviceListToFile(const DeviceList& list);
  // Keyring answers still to come (a read's, a write's).
  bool keyringBusy() const { return !m_asked.isEmpty() || !m_askedAgain.isEmpty() || !m_saving.isEmpty(); }
  // For a device of the list last read that was left Unread (a keyring that
  // was locked or did not answer): asks the keyring again on the keyring's
  // thread, even one that ran out of time before. The device is Reading until
  // the answer, which goes to the password-read handler (Unread again when
  // the keyring still holds it back).
  void AskPasswordAgain(DeviceItem& item);

  // Called once, the first time the store cannot be reached for a device
  // password (one kept for this run only, or one held back by a keyring that
  // is locked or does not answer), so that the operator can be told.
  void setPasswordNotKeptHandler(std::function<void()> handler) { m_notKept = std::move(handler); }
  // Called on the main thread for each device whose password the keyring
  // answered after ReadDeviceListInBackground or AskPasswordAgain (its state
  // is no longer Reading).
  void setPasswordReadHandler(std::function<void(DeviceItem&)> handler) { m_passwordRead = std::move(handler); }
  // Called after every failed write.
  void setSaveFailedHandler(std::function<void()> handler) { m_saveFailed = std::move(handler); }
  // Called when a read found a file it could not read (damaged, too large,
  // not a list, not a file): the list starts empty, and the file is kept at
  // the path handed over (its copy, or itself where it could not be moved).
  void setUnreadableHandler(std::function<void(const QString&)> handler) { m_unreadable = std::move(handler); }
  // True when the list of this run started from a file that could not be
  // read: what refers to its devices (the live layout) is left as it is.
  bool startedUnreadable() const { return m_startedUnreadable; }
  // The file of the last read could be neither read nor moved aside: it is
  // left in place and every write is refused.
  bool leftInPlace() const { return m_keepInPlace; }

 private:
  // Reads the file into the list; later: the keyring is asked in the background.
  void readFile(DeviceList& list, bool later);
  void keepUnreadable(const QString& why);
  void readElement(const platform::PlistValue& element, int index, DeviceList& list, bool later);
  static void readPasswordNow(DeviceItem& item);
  static void takeLookup(DeviceItem& item, const platform::CredentialStore::Lookup& found);
  void startKeyring();
  void takeAnswer(const platform::KeyringWorker::Answer& answer);
  void takeAnswerAgain(const platform::KeyringWorker::Answer& answer);
  void finishBackgroundRead();
  void tellLocked(int count);
  QString passwordForFile(DeviceItem& item);
  void forgetRemovedDevices(const DeviceList& list);
  void askToKeep(const QString& uuid, const QString& password);
  void takeSaveAnswer(const platform::KeyringWorker::Answer& answer);
  void tellNotKept();

  // Clear passwords as an older file held them, by device UUID, until the
  // store takes them.
  QHash<QString, QString> m_clearInFile;
  // The entries the last read skipped, as they are written back.
  std::vector<platform::PlistValue> m_skipped;
  // The last read blanked a password in a skipped entry.
  bool m_blankedSkipped = false;
  // Device UUIDs whose passwords may be in the store.
  QSet<QString> m_storedUUIDs;
  std::function<void()> m_notKept;
  std::function<void()> m_saveFailed;
  std::function<void(const QString&)> m_unreadable;
  bool m_startedUnreadable = false;
  // An unreadable file that could not be copied: it is never replaced.
  bool m_keepInPlace = false;
  bool m_toldNotKept = false;
  // The last read gave some device a new device UUID.
  bool m_madeUUIDs = false;
  // The list last read or written; of a background read, the device UUIDs whose
  // answers are still to come, the devices the keyring held back, and
  // whether a clear password has reached the keyring since (the file is then
  // written); the device UUIDs asked again.
  const DeviceList* m_list = nullptr;
  QSet<QString> m_asked;
  QSet<QString> m_askedAgain;
  int m_heldBack = 0;
  bool m_movedClear = false;
  // The stores and clears the writes asked for, by device UUID: the last
  // value asked (empty: a clear) and the calls not yet answered.
  struct Saving {
    QString last;
    int calls = 0;
  };
  QHash<QString, Saving> m_saving;
  std::function<void(DeviceItem&)> m_passwordRead;
  std::unique_ptr<platform::KeyringWorker> m_keyring;
};
