#pragma once

#include <QStringList>

class RememberedPassword;

// Forgetting the local account: Account.plist, DeviceList.plist and
// PlayOrderList.plist are deleted (a failed deletion is ignored), and the
// remembered login password and every listed device's password leave the
// credential store, on the keyring's thread (the window does not wait), so
// that nothing of the discarded set stays behind.
class AccountReset {
 public:
  AccountReset() = delete;

  static void run(RememberedPassword& keyring);
  // The device UUIDs DeviceList.plist names (index 5 of each device entry);
  // entries of another shape are skipped.
  static QStringList listedDeviceUUIDs();
};
