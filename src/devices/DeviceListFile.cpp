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
#include "platform/UnreadableCopy.h"

#include <QFileInfo>

using platform::KeyringWorker;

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

void DeviceListFile::startKeyring() {
  if (!m_keyring)
    m_keyring = std::make_unique<KeyringWorker>([this](const KeyringWorker::Answer& a) { takeAnswer(a); });
}

void DeviceListFile::ReadDeviceListInBackground(DeviceList& list) {
  startKeyring();
  readFile(list, true);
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
  m_list = &list;
  m_startedUnreadable = false;
  m_keepInPlace = false;
  m_asked.clear();
  m_askedAgain.clear();
  m_heldBack = 0;
  m_movedClear = false;
  QString error;
  const std::optional<platform::PlistValue> root = platform::Plist::readFile(path(), &error);
  if (!root) {
    if (QFileInfo::exists(path())) {
      keepUnreadable(error);
    } else if (!error.isEmpty()) {
      qCInfo(lcDevices) << "device list not read:" << error;
    }
    return;
  }
  if (!root->isArray()) {
    keepUnreadable(QStringLiteral("not an array"));
    return;
  }
  int index = 0;
  for (const platform::PlistValue& element : root->items()) readElement(element, index++, list, later);
}

// The list starts empty, and a later write would replace what the file still
// holds: it is kept first, and the operator told where.
void DeviceListFile::keepUnreadable(const QString& why) {
  m_startedUnreadable = true;
  const QString copy = platform::UnreadableCopy::keep(path());
  m_keepInPlace = copy.isEmpty();
  const QString keptAt = m_keepInPlace ? path() : copy;
  qCWarning(lcDevices).noquote()
      << QStringLiteral("device list could not be read (%1); the list starts empty, the file is kept as %2").arg(why, keptAt);
  if (m_unreadable) m_unreadable(keptAt);
}

void DeviceListFile::tellLocked(int count) {
  if (count <= 0) return;
  qCWarning(lcDevices) << count << "device passwords are held by a keyring that is locked or does not answer;"
                       << "those devices are not logged into until it gives them";
  tellNotKept();
}

void DeviceListFile::takeAnswer(const KeyringWorker::Answer& answer) {
  if (answer.kind == KeyringWorker::Kind::LookupAgain) return takeAnswerAgain(answer);
  if (!m_asked.remove(answer.key)) return takeSaveAnswer(answer);
  // Answers of an earlier read, or of a device gone since, change nothing.
  if (!m_list) return;
  DeviceItem* item = m_list->FindDeviceItem(answer.key);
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
    SaveDeviceListToFile(*m_list);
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
    readPasswordNow(*item);
  }
  m_storedUUIDs.insert(uuid);
  list.append(std::move(item));
}

void DeviceListFile::readPasswordNow(DeviceItem& item) {
  takeLookup(item, platform::CredentialStore::lookup(item.m_strDeviceUUID()));
}

void DeviceListFile::AskPasswordAgain(DeviceItem& item) {
  if (item.passwordState() != DeviceItem::PasswordState::Unread) return;
  startKeyring();
  item.setPasswordState(DeviceItem::PasswordState::Reading);
  m_askedAgain.insert(item.m_strDeviceUUID());
  m_keyring->LookupAgain(item.m_strDeviceUUID());
}

void DeviceListFile::takeAnswerAgain(const KeyringWorker::Answer& answer) {
  if (!m_askedAgain.remove(answer.key) || !m_list || !answer.found) return;
  DeviceItem* item = m_list->FindDeviceItem(answer.key);
  if (!item || item->passwordState() != DeviceItem::PasswordState::Reading) return;
  takeLookup(*item, *answer.found);
  if (item->passwordState() != DeviceItem::PasswordState::Unread)
    qCInfo(lcDevices).noquote() << QStringLiteral("The keyring gave the password of %1").arg(item->m_strDeviceName());
  if (m_passwordRead) m_passwordRead(*item);
}

void DeviceListFile::takeLookup(DeviceItem& item, const platform::CredentialStore::Lookup& found) {
  // A keyring that is locked or does not answer may hold the password, so it
  // is neither used nor written, and the entry is left alone; without any
  // keyring there is none.
  using platform::CredentialStore;
  const bool answered =
      found.result != CredentialStore::LookupResult::Locked && found.result != CredentialStore::LookupResult::NoAnswer;
  item.setM_strDeviceUserPassword(answered ? found.secret : QString());
  item.setPasswordState(answered ? DeviceItem::PasswordState::Stored : DeviceItem::PasswordState::Unread);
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
  // The keyring is asked on its thread; the device goes on with the password
  // in memory meanwhile. A value that an older file already held in clear
  // stays where it was until the keyring has it, so that nothing is lost;
  // nothing new is ever written in clear.
  if (!clearAsRead) m_clearInFile.remove(uuid);
  askToKeep(uuid, password);
  return clearAsRead ? password : QString();
}

// An empty password clears the entry. A call on an entry that is still under
// way with the same value is not asked twice; the keyring's thread takes the
// calls in the order made, so a store and a clear of one entry arrive in turn.
void DeviceListFile::askToKeep(const QString& uuid, const QString& password) {
  Saving& saving = m_saving[uuid];
  if (saving.calls > 0 && saving.last == password) return;
  saving.last = password;
  ++saving.calls;
  startKeyring();
  if (password.isEmpty()) {
    m_keyring->Remove(uuid);
  } else {
    m_keyring->Store(uuid, password);
  }
}

// A store or clear a write asked for. Only the answer to the last call on an
// entry counts, once the calls before it have answered. A password the
// keyring did not take stays in memory for this run and is offered again at
// the next write; an entry of a device gone that could not be cleared is
// tried again at the next write.
void DeviceListFile::takeSaveAnswer(const KeyringWorker::Answer& answer) {
  if (answer.kind != KeyringWorker::Kind::Store && answer.kind != KeyringWorker::Kind::Remove) return;
  const auto asked = m_saving.find(answer.key);
  if (asked == m_saving.end() || --asked->calls > 0) return;
  m_saving.erase(asked);
  DeviceItem* item = m_list ? m_list->FindDeviceItem(answer.key) : nullptr;
  if (!item) {
    if (!answer.stored) m_storedUUIDs.insert(answer.key);
    return;
  }
  if (item->passwordState() != DeviceItem::PasswordState::Pending || item->m_strDeviceUserPassword() != answer.secret)
    return;
  if (answer.stored) {
    item->setPasswordState(DeviceItem::PasswordState::Stored);
    if (m_clearInFile.remove(answer.key)) SaveDeviceListToFile(*m_list);
  } else if (!answer.secret.isEmpty()) {
    tellNotKept();
  }
}

// The entries of devices no longer listed leave the store, on the keyring's
// thread; one the store refuses to remove (locked) is tried again at the
// next write.
void DeviceListFile::forgetRemovedDevices(const DeviceList& list) {
  QSet<QString> present;
  for (int i = 0; i < list.count(); ++i) present.insert(list.at(i)->m_strDeviceUUID());
  for (const QString& uuid : std::as_const(m_storedUUIDs)) {
    if (!present.contains(uuid)) askToKeep(uuid, QString());
  }
  m_storedUUIDs = present;
  for (auto it = m_clearInFile.begin(); it != m_clearInFile.end();) {
    it = present.contains(it.key()) ? std::next(it) : m_clearInFile.erase(it);
  }
}

bool DeviceListFile::SaveDeviceListToFile(const DeviceList& list) {
  m_list = &list;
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
  QString error = QStringLiteral("the unreadable file there is kept in place");
  if (m_keepInPlace || !platform::Plist::writeXml(path(), root, platform::Plist::FileMode::Private, &error)) {
    qCWarning(lcDevices).noquote() << "Write server list failed" << error;
    if (m_saveFailed) m_saveFailed();
    return false;
  }
  return true;
}
