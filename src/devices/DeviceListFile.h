#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>
#include <vector>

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
// for a password in their password slot, which is blanked at once. Files
// are written with mode 0600.
class DeviceListFile {
 public:
  static QString path();

  // Empties the list and fills it from the file; a missing or unreadable
  // file leaves it empty. A password the file holds in clear is stored (or,
  // in a skipped entry, dropped) and the file rewritten at once. A password
  // a locked keyring holds back leaves its device Unread. A device UUID that
  // is unusable or repeats an earlier entry's is made anew.
  void ReadDeviceListFromFile(DeviceList& list);
  // Writes the list (also an empty one); false on failure, logged as
  // "Write server list failed" and told to the save-failed handler.
  bool SaveDeviceListToFile(const DeviceList& list);
  // Asks the store for the device's password (for a device left Unread:
  // again); true when it is known now (the store gave it, or holds none),
  // false when a locked keyring holds it back, which leaves the device Unread.
  static bool ReadPasswordAgain(DeviceItem& item);

  // Called once, the first time the store cannot be reached for a device
  // password (one kept for this run only, or one held back by a locked
  // keyring), so that the operator can be told.
  void setPasswordNotKeptHandler(std::function<void()> handler) { m_notKept = std::move(handler); }
  // Called after every failed write.
  void setSaveFailedHandler(std::function<void()> handler) { m_saveFailed = std::move(handler); }

 private:
  void readElement(const platform::PlistValue& element, int index, DeviceList& list);
  QString passwordForFile(DeviceItem& item);
  void forgetRemovedDevices(const DeviceList& list);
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
  bool m_toldNotKept = false;
  // The last read gave some device a new device UUID.
  bool m_madeUUIDs = false;
};
