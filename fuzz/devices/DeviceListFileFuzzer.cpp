// Feeds arbitrary bytes as the device list file (DeviceList.plist), read
// through the plist reader as the device panel reads it at start: whatever
// the file holds, every device read has a usable device UUID, the file is
// left without a password in clear, and reading it again gives the same
// devices.
#include "FileFuzz.h"
#include "devices/DeviceItem.h"
#include "devices/DeviceList.h"
#include "devices/DeviceListFile.h"
#include "devices/DeviceUUID.h"
#include "platform/CredentialStore.h"
#include "platform/Plist.h"
#include "platform/PlistValue.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QEventLoop>

#include <cstdio>

namespace {

bool SameDevices(const DeviceList& a, const DeviceList& b) {
  if (a.count() != b.count()) return false;
  for (int i = 0; i < a.count(); ++i) {
    const DeviceItem& x = *a.at(i);
    const DeviceItem& y = *b.at(i);
    if (x.m_strDeviceName() != y.m_strDeviceName() || x.m_strDeviceAddress() != y.m_strDeviceAddress() ||
        x.m_iDevicePort() != y.m_iDevicePort() || x.m_strDeviceUserName() != y.m_strDeviceUserName() ||
        x.m_strDeviceUserPassword() != y.m_strDeviceUserPassword() || x.m_strDeviceUUID() != y.m_strDeviceUUID()) {
      fprintf(stderr, "device %d read differently: name %s / %s, address %s / %s, port %d / %d, user %s / %s, uuid %s / %s, password %s\n", i,
              x.m_strDeviceName().toUtf8().toHex().constData(), y.m_strDeviceName().toUtf8().toHex().constData(),
              x.m_strDeviceAddress().toUtf8().toHex().constData(), y.m_strDeviceAddress().toUtf8().toHex().constData(),
              x.m_iDevicePort(), y.m_iDevicePort(), qPrintable(x.m_strDeviceUserName()), qPrintable(y.m_strDeviceUserName()),
              qPrintable(x.m_strDeviceUUID()), qPrintable(y.m_strDeviceUUID()),
              x.m_strDeviceUserPassword() == y.m_strDeviceUserPassword() ? "same" : "differs");
      return false;
    }
  }
  return true;
}

// The keyring thread's answers to what the file asked of it (the
// in-memory keyring answers at once) have been taken on this thread.
void AnsweredByTheKeyring(const DeviceListFile& file) {
  QElapsedTimer waited;
  waited.start();
  while (file.keyringBusy()) {
    if (waited.elapsed() > 5000) __builtin_trap();
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
  }
}

// True when some device of the file still holds a password in clear.
bool ClearPasswordInFile() {
  const std::optional<platform::PlistValue> root = platform::Plist::readFile(DeviceListFile::path());
  if (!root || !root->isArray()) return false;
  for (const platform::PlistValue& element : root->items()) {
    if (element.isArray() && element.items().size() > 4 && element.items()[4].isString() &&
        !element.items()[4].toString().isEmpty())
      return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  filefuzz::init(argc, argv, "devicelist");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using platform::CredentialStore;
  CredentialStore::resetForTests();
  CredentialStore::setBackend(CredentialStore::Backend::MemoryKeyring);
  // An unreadable input is kept beside the file; one copy at a time is enough.
  QFile::remove(DeviceListFile::path() + QStringLiteral(".unreadable"));
  filefuzz::writeFile(DeviceListFile::path(), data, size);
  {
    DeviceList list;
    DeviceListFile file;
    file.ReadDeviceListFromFile(list);
    for (int i = 0; i < list.count(); ++i)
      if (!DeviceUUID::isValid(list.at(i)->m_strDeviceUUID())) __builtin_trap();
    // Passwords found in clear, in devices and in skipped entries alike,
    // left the file once the keyring took them.
    AnsweredByTheKeyring(file);
    if (ClearPasswordInFile()) __builtin_trap();
    DeviceList again;
    DeviceListFile second;
    second.ReadDeviceListFromFile(again);
    AnsweredByTheKeyring(second);
    if (!SameDevices(list, again)) __builtin_trap();
  }
  // The devices' connection objects go once the event loop is back.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  return 0;
}
