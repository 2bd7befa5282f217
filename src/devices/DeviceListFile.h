#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <functional>

class DeviceList;

namespace platform {
class PlistValue;
}

// DeviceList.plist in the preferences folder: an array of devices, each an
// array of six strings (name, address, port, user name, password, device
// UUID). Passwords go to the credential store under the device UUID and the
// file holds an empty string in their place; a password found in clear in an
// older file is read, moved to the store at the next write and blanked.
// The file is outside input: malformed elements are skipped with a log line.
class DeviceListFile {
 public:
  static QString path();

  // Empties the list and fills it from the file; a missing or unreadable
  // file leaves it empty.
  void ReadDeviceListFromFile(DeviceList& list);
  // Writes the list (also an empty one) with mode 0600; false on failure,
  // logged as "Write server list failed".
  bool SaveDeviceListToFile(const DeviceList& list);
  // Called once, the first time a password cannot go to the store and is
  // kept for this run only, so that the operator can be told.
  void setPasswordNotKeptHandler(std::function<void()> handler) { m_notKept = std::move(handler); }

 private:
  void readElement(const platform::PlistValue& element, int index, DeviceList& list);
  QString passwordForFile(const QString& uuid, const QString& password);
  void forgetRemovedDevices(const DeviceList& list);

  // Clear passwords as an older file held them, by device UUID, until the
  // store takes them.
  QHash<QString, QString> m_clearInFile;
  // Device UUIDs whose passwords may be in the store.
  QSet<QString> m_storedUUIDs;
  std::function<void()> m_notKept;
  bool m_toldNotKept = false;
};
