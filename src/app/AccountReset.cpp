/*
 * Wipes the local account's files and has the keyring forget the passwords that belong to them.
 */
#include "app/AccountReset.h"

#include <QDir>
#include <QFile>

#include "app/AccountRecord.h"
#include "app/RememberedPassword.h"
#include "platform/Paths.h"
#include "platform/Plist.h"

namespace {

constexpr int kDeviceUUIDIndex = 5;

QString preferencesFile(const char* name) {
  return QDir(platform::Paths::preferencesDir()).filePath(QString::fromLatin1(name));
}

}  // namespace

QStringList AccountReset::listedDeviceUUIDs() {
  QStringList uuids;
  const auto root = platform::Plist::readFile(preferencesFile("DeviceList.plist"));
  if (!root || !root->isArray()) return uuids;
  for (const auto& device : root->items()) {
    // Index 5 needs six entries, so an array of five is skipped.
    if (!device.isArray() || static_cast<int>(device.items().size()) <= kDeviceUUIDIndex) continue;
    const auto& uuid = device.items()[kDeviceUUIDIndex];
    if (uuid.isString() && !uuid.toString().isEmpty()) uuids.append(uuid.toString());
  }
  return uuids;
}

void AccountReset::run(RememberedPassword& keyring) {
  // The UUIDs come from DeviceList.plist, so they are read before it is deleted; afterwards the
  // list would be empty and the devices' passwords would stay stored.
  keyring.forget(listedDeviceUUIDs());
  QFile::remove(AccountRecord::path());
  QFile::remove(preferencesFile("DeviceList.plist"));
  QFile::remove(preferencesFile("PlayOrderList.plist"));
}
