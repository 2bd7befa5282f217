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
constexpr size_t kPasswordSlot = kPassword;

bool wellFormed(const platform::PlistValue& element) {
  if (!element.isArray() || element.items().size() < kFields) return false;
  for (int i = 0; i < kFields; ++i) {
    const platform::PlistValue& v = element.items()[static_cast<size_t>(i)];
    const bool integerPort = i == kPort && v.kind() == platform::PlistValue::Kind::Integer;
    if (!v.isString() && !integerPort) return false;
  }
  return true;
}

// The password slot of an entry, as far as it has one: a string in the
// fifth place of an array.
bool holdsClearPassword(const platform::PlistValue& element) {
  return element.isArray() && element.items().size() > kPasswordSlot && element.items()[kPasswordSlot].isString() &&
         !element.items()[kPasswordSlot].toString().isEmpty();
}

platform::PlistValue withoutPassword(const platform::PlistValue& element) {
  platform::PlistValue copy = platform::PlistValue::array();
  for (size_t i = 0; i < element.items().size(); ++i) {
    copy.append(i == kPasswordSlot ? platform::PlistValue::string(QString()) : element.items()[i]);
  }
  return copy;
}

int32_t portOf(const platform::PlistValue& v) {
  if (v.isString()) return platform::TextInteger::value(v.toString());
  const int64_t n = v.toInteger();
  return n < INT32_MIN || n > INT32_MAX ? 0 : static_cast<int32_t>(n);
}
}  // namespace

QString DeviceListFile::path() { return platform::Paths::preferencesDir() + QStringLiteral("/DeviceList.plist"); }

void DeviceListFile::ReadDeviceListFromFile(DeviceList& list) {
  readFile(list, false);
  int unread = 0;
  for (int i = 0; i < list.count(); ++i) unread += list.at(i)->passwordState() == DeviceItem::PasswordState::Unread;
  tellLocked(unread);
  // Clear passwords do not stay on disk until the next edit, and a device
  // UUID made anew is kept, so that the device keeps it at the next start.
  if (!m_clearInFile.isEmpty()) {
    qCInfo(lcDevices) << "device list held" << m_clearInFile.size() << "passwords in clear; moving them to the keyring";
    SaveDeviceListToFile(list);
  } else if (m_madeUUIDs || m_blankedSkipped) {
    SaveDeviceListToFile(list);
  }
}

void DeviceListFile::ReadDeviceListInBackground(DeviceList& list) {
  if (!m_keyring)
    m_keyring = std::make_unique<KeyringWorker>([this](const KeyringWorker::Answer& a) { takeAnswer(a); });
  readFile(list, true);
  m_backgroundList = &list;
  if (!m_clearInFile.isEmpty())
    qCInfo(lcDevices) << "device list held" << m_clearInFile.size() << "passwords in clear; moving them to the keyring";
  if (!m_asked.isEmpty())
    qCInfo(lcDevices) << "asking the keyring for" << m_asked.size()
                      << "device passwords; each device connects once its own is known";
  // Entries still waiting for the keyring are written as they were.
  if (m_madeUUIDs || m_blankedSkipped) SaveDeviceListToFile(list);
}

void DeviceListFile::readFile(DeviceList& list, bool later) {
  list.clear();
  m_clearInFile.clear();
  m_skipped.clear();
  m_blankedSkipped = false;
  m_madeUUIDs = false;
  m_backgroundList = nullptr;
  m_asked.clear();
  m_heldBack = 0;
  m_movedClear = false;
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
  for (const platform::PlistValue& element : root->items()) readElement(element, index++, list, later);
}

void DeviceListFile::tellLocked(int count) {
  if (count <= 0) return;
  qCWarning(lcDevices) << count << "device passwords are held by a locked keyring; those devices are not logged"
                       << "into until it is unlocked";
  tellNotKept();
}

void DeviceListFile::takeAnswer(const KeyringWorker::Answer& answer) {
  // Answers of an earlier read, or of a device gone since, change nothing.
  if (!m_asked.remove(answer.key) || !m_backgroundList) return;
  DeviceItem* item = m_backgroundList->FindDeviceItem(answer.key);
  if (item && answer.found && item->passwordState() == DeviceItem::PasswordState::Reading) {
    takeLookup(*item, *answer.found);
    m_heldBack += item->passwordState() == DeviceItem::PasswordState::Unread;
    if (m_passwordRead) m_passwordRead(*item);
  } else if (item && !answer.found && item->passwordState() == DeviceItem::PasswordState::Pending &&
             item->m_strDeviceUserPassword() == answer.secret) {
    if (answer.stored) {
      item->setPasswordState(DeviceItem::PasswordState::Stored);
      m_clearInFile.remove(answer.key);
      m_movedClear = true;
    } else {
      tellNotKept();
    }
  }
  if (m_asked.isEmpty()) finishBackgroundRead();
}

void DeviceListFile::finishBackgroundRead() {
  tellLocked(m_heldBack);
  m_heldBack = 0;
  if (m_movedClear) {
    m_movedClear = false;
    SaveDeviceListToFile(*m_backgroundList);
  }
}

void DeviceListFile::readElement(const platform::PlistValue& element, int index, DeviceList& list, bool later) {
  if (!wellFormed(element)) {
    qCWarning(lcDevices) << "device list entry" << index << "skipped: not six strings";
    // No device is made of it, so its password has nowhere to go: it leaves
    // the file, and the rest of the entry stays.
    if (holdsClearPassword(element)) {
      qCWarning(lcDevices) << "device list entry" << index << "held a password in clear; it is removed from the file";
      m_blankedSkipped = true;
      m_skipped.push_back(withoutPassword(element));
    } else {
      m_skipped.push_back(element);
    }
    return;
  }
  const auto& f = element.items();
  QString uuid = f[kUUID].toString();
  if (!DeviceUUID::isValid(uuid)) {
    qCWarning(lcDevices) << "device list entry" << index << "has an unusable device UUID; a new one is made";
    uuid = DeviceUUID::generate();
    m_madeUUIDs = true;
  } else if (list.FindDeviceItem(uuid)) {
    // Two devices on one UUID would share one password in the store.
    qCWarning(lcDevices) << "device list entry" << index << "repeats an earlier device UUID; a new one is made";
    uuid = DeviceUUID::generate();
    m_madeUUIDs = true;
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
    if (later) {
      m_keyring->Store(uuid, clear);
      m_asked.insert(uuid);
    }
  } else if (later) {
    item->setPasswordState(DeviceItem::PasswordState::Reading);
    m_keyring->Lookup(uuid);
    m_asked.insert(uuid);
  } else {
    ReadPasswordAgain(*item);
  }
  m_storedUUIDs.insert(uuid);
  list.append(std::move(item));
}

bool DeviceListFile::ReadPasswordAgain(DeviceItem& item) {
  takeLookup(item, platform::CredentialStore::lookup(item.m_strDeviceUUID()));
  return item.passwordState() != DeviceItem::PasswordState::Unread;
}

void DeviceListFile::takeLookup(DeviceItem& item, const platform::CredentialStore::Lookup& found) {
  // A locked keyring holds the password back; one that does not answer at
  // all leaves the password empty, as for a device without one, but its
  // entry is left alone all the same.
  const bool locked = found.result == platform::CredentialStore::LookupResult::Locked;
  item.setM_strDeviceUserPassword(found.secret);
  item.setPasswordState(locked ? DeviceItem::PasswordState::Unread : DeviceItem::PasswordState::Stored);
}

void DeviceListFile::tellNotKept() {
  if (m_toldNotKept || !m_notKept) return;
  m_toldNotKept = true;
  m_notKept();
}

QString DeviceListFile::passwordForFile(DeviceItem& item) {
  const QString uuid = item.m_strDeviceUUID();
  const QString password = item.m_strDeviceUserPassword();
  m_storedUUIDs.insert(uuid);
  switch (item.passwordState()) {
    case DeviceItem::PasswordState::Unread:  // its entry stays as it is
    case DeviceItem::PasswordState::Reading:
    case DeviceItem::PasswordState::Stored:
      return QString();
    case DeviceItem::PasswordState::Pending:
      break;
  }
  // A clear password on its way to the keyring stays where it was until then.
  const auto old = m_clearInFile.constFind(uuid);
  const bool clearAsRead = old != m_clearInFile.constEnd() && *old == password;
  if (clearAsRead && m_asked.contains(uuid)) return password;
  if (password.isEmpty()) {
    m_clearInFile.remove(uuid);
    if (platform::CredentialStore::remove(uuid)) item.setPasswordState(DeviceItem::PasswordState::Stored);
    return QString();
  }
  if (platform::CredentialStore::store(uuid, password)) {
    item.setPasswordState(DeviceItem::PasswordState::Stored);
    m_clearInFile.remove(uuid);
    return QString();
  }
  // The store cannot take it: the password stays in memory for this run and
  // is offered to the store again at the next write. A value that an older
  // file already held in clear stays where it was, so that nothing is lost;
  // nothing new is ever written in clear.
  tellNotKept();
  if (clearAsRead) return password;
  m_clearInFile.remove(uuid);
  return QString();
}

// The entries of devices no longer listed leave the store; one the store
// refuses to remove now (locked) is tried again at the next write.
void DeviceListFile::forgetRemovedDevices(const DeviceList& list) {
  QSet<QString> present;
  for (int i = 0; i < list.count(); ++i) present.insert(list.at(i)->m_strDeviceUUID());
  QSet<QString> kept = present;
  for (const QString& uuid : std::as_const(m_storedUUIDs)) {
    if (!present.contains(uuid) && !platform::CredentialStore::remove(uuid)) kept.insert(uuid);
  }
  m_storedUUIDs = kept;
  for (auto it = m_clearInFile.begin(); it != m_clearInFile.end();) {
    it = present.contains(it.key()) ? std::next(it) : m_clearInFile.erase(it);
  }
}

bool DeviceListFile::SaveDeviceListToFile(const DeviceList& list) {
  platform::PlistValue root = platform::PlistValue::array();
  for (int i = 0; i < list.count(); ++i) {
    DeviceItem* item = list.at(i);
    platform::PlistValue element = platform::PlistValue::array();
    element.append(platform::PlistValue::string(item->m_strDeviceName()));
    element.append(platform::PlistValue::string(item->m_strDeviceAddress()));
    element.append(platform::PlistValue::string(QString::number(item->m_iDevicePort())));
    element.append(platform::PlistValue::string(item->m_strDeviceUserName()));
    element.append(platform::PlistValue::string(passwordForFile(*item)));
    element.append(platform::PlistValue::string(item->m_strDeviceUUID()));
    root.append(std::move(element));
  }
  for (const platform::PlistValue& skipped : m_skipped) root.append(skipped);
  forgetRemovedDevices(list);
  QString error;
  if (!platform::Plist::writeXml(path(), root, platform::Plist::FileMode::Private, &error)) {
    qCWarning(lcDevices).noquote() << "Write server list failed" << error;
    if (m_saveFailed) m_saveFailed();
    return false;
  }
  return true;
}
