#include "devices/DeviceListFile.h"

#include "devices/AppLog.h"
#include "devices/DeviceItem.h"
#include "devices/DeviceList.h"
#include "devices/DeviceUUID.h"
#include "platform/CredentialStore.h"
#include "platform/Paths.h"
#include "platform/Plist.h"
#include "platform/PlistValue.h"
#include "platform/TextInteger.h"

namespace {
constexpr int kFields = 6;
enum Field { kName = 0, kAddress, kPort, kUser, kPassword, kUUID };

bool wellFormed(const platform::PlistValue& element) {
  if (!element.isArray() || element.items().size() < kFields) return false;
  for (int i = 0; i < kFields; ++i) {
    const platform::PlistValue& v = element.items()[static_cast<size_t>(i)];
    const bool integerPort = i == kPort && v.kind() == platform::PlistValue::Kind::Integer;
    if (!v.isString() && !integerPort) return false;
  }
  return true;
}

int32_t portOf(const platform::PlistValue& v) {
  if (v.isString()) return platform::TextInteger::value(v.toString());
  const int64_t n = v.toInteger();
  return n < INT32_MIN || n > INT32_MAX ? 0 : static_cast<int32_t>(n);
}
}  // namespace

QString DeviceListFile::path() { return platform::Paths::preferencesDir() + QStringLiteral("/DeviceList.plist"); }

void DeviceListFile::ReadDeviceListFromFile(DeviceList& list) {
  list.clear();
  QString error;
  const std::optional<platform::PlistValue> root = platform::Plist::readFile(path(), &error);
  if (!root) {
    if (!error.isEmpty()) qCInfo(lcDevices) << "device list not read:" << error;
    return;
  }
  if (!root->isArray()) {
    qCWarning(lcDevices) << "device list file is not an array";
    return;
  }
  int index = 0;
  for (const platform::PlistValue& element : root->items()) readElement(element, index++, list);
}

void DeviceListFile::readElement(const platform::PlistValue& element, int index, DeviceList& list) {
  if (!wellFormed(element)) {
    qCWarning(lcDevices) << "device list entry" << index << "skipped: not six strings";
    return;
  }
  const auto& f = element.items();
  QString uuid = f[kUUID].toString();
  if (!DeviceUUID::isValid(uuid)) {
    qCWarning(lcDevices) << "device list entry" << index << "has an unusable device UUID; a new one is made";
    uuid = DeviceUUID::generate();
  }
  auto item = std::make_unique<DeviceItem>(uuid);
  item->setM_strDeviceName(f[kName].toString());
  item->setM_strDeviceAddress(f[kAddress].toString());
  item->setM_iDevicePort(portOf(f[kPort]));
  item->setM_strDeviceUserName(f[kUser].toString());
  const QString clear = f[kPassword].toString();
  if (!clear.isEmpty()) {
    item->setM_strDeviceUserPassword(clear);
    m_clearInFile.insert(uuid, clear);
  } else {
    item->setM_strDeviceUserPassword(platform::CredentialStore::read(uuid).value_or(QString()));
  }
  m_storedUUIDs.insert(uuid);
  list.append(std::move(item));
}

QString DeviceListFile::passwordForFile(const QString& uuid, const QString& password) {
  m_storedUUIDs.insert(uuid);
  if (password.isEmpty()) {
    platform::CredentialStore::remove(uuid);
    m_clearInFile.remove(uuid);
    return QString();
  }
  if (platform::CredentialStore::store(uuid, password)) {
    m_clearInFile.remove(uuid);
    return QString();
  }
  // The store cannot take it: the password stays in memory for this run. A
  // value that an older file already held in clear stays where it was, so
  // that nothing is lost; nothing new is ever written in clear.
  if (!m_toldNotKept && m_notKept) {
    m_toldNotKept = true;
    m_notKept();
  }
  const auto old = m_clearInFile.constFind(uuid);
  if (old != m_clearInFile.constEnd() && *old == password) return password;
  m_clearInFile.remove(uuid);
  return QString();
}

void DeviceListFile::forgetRemovedDevices(const DeviceList& list) {
  QSet<QString> present;
  for (int i = 0; i < list.count(); ++i) present.insert(list.at(i)->m_strDeviceUUID());
  for (const QString& uuid : std::as_const(m_storedUUIDs)) {
    if (!present.contains(uuid)) platform::CredentialStore::remove(uuid);
  }
  m_storedUUIDs = present;
  for (auto it = m_clearInFile.begin(); it != m_clearInFile.end();) {
    it = present.contains(it.key()) ? std::next(it) : m_clearInFile.erase(it);
  }
}

bool DeviceListFile::SaveDeviceListToFile(const DeviceList& list) {
  platform::PlistValue root = platform::PlistValue::array();
  for (int i = 0; i < list.count(); ++i) {
    const DeviceItem* item = list.at(i);
    platform::PlistValue element = platform::PlistValue::array();
    element.append(platform::PlistValue::string(item->m_strDeviceName()));
    element.append(platform::PlistValue::string(item->m_strDeviceAddress()));
    element.append(platform::PlistValue::string(QString::number(item->m_iDevicePort())));
    element.append(platform::PlistValue::string(item->m_strDeviceUserName()));
    element.append(platform::PlistValue::string(passwordForFile(item->m_strDeviceUUID(), item->m_strDeviceUserPassword())));
    element.append(platform::PlistValue::string(item->m_strDeviceUUID()));
    root.append(std::move(element));
  }
  forgetRemovedDevices(list);
  QString error;
  if (!platform::Plist::writeXml(path(), root, platform::Plist::FileMode::Private, &error)) {
    qCWarning(lcDevices).noquote() << "Write server list failed" << error;
    return false;
  }
  return true;
}
