/*
 * Validates the editor's input and looks for clashes with the list. The host and port that check
 * returns are what duplicate expects, so addresses are compared in reduced form and not as typed.
 */
#include "devices/DeviceEditCheck.h"

#include "devices/DeviceItem.h"
#include "devices/DeviceList.h"
#include "platform/TextInteger.h"

#include <QUrl>

namespace {
DeviceEditCheck::Result refusedCheck(const char* key, DeviceEditField field) {
  return {QString::fromLatin1(key), field, QString(), 0};
}
}  // namespace

QString DeviceEditCheck::hostOf(const QString& typed) {
  QString text = typed;
  // Without a scheme, QUrl would read "recorder:80" as scheme "recorder"; with it, the host is
  // "recorder" and the port in the text is dropped.
  if (!text.contains(QStringLiteral("http://"))) text.prepend(QStringLiteral("http://"));
  const QUrl url(text, QUrl::StrictMode);
  if (!url.isValid()) return QString();
  return url.host();
}

DeviceEditCheck::Result DeviceEditCheck::check(const DeviceEditInput& input) {
  if (input.name.isEmpty() || input.name.size() > kMaxNameLength)
    return refusedCheck("ServerList_Invalid_Device_Title", DeviceEditField::Name);
  const QString address = input.address.toLower();
  if (address.isEmpty()) return refusedCheck("ServerList_Invalid_Device_Address", DeviceEditField::Address);
  const QString host = hostOf(address);
  if (host.isEmpty()) return refusedCheck("ServerList_Invalid_Device_Address", DeviceEditField::Address);
  const int32_t port = platform::TextInteger::value(input.port);
  if (port < 1 || port > 65535) return refusedCheck("ServerList_Invalid_Device_Port", DeviceEditField::Port);
  // The limit itself is refused, so 31 characters are the most, whereas a name may have the full
  // 18.
  if (input.userName.size() >= kUserNameLimit)
    return refusedCheck("ServerList_Invalid_Device_UserName", DeviceEditField::UserName);
  return {QString(), DeviceEditField::None, host, port};
}

DeviceEditField DeviceEditCheck::duplicate(const DeviceList& list, const DeviceItem* except, const QString& name,
                                           const QString& host, int32_t port) {
  DeviceEditField same = DeviceEditField::None;
  for (int i = 0; i < list.count(); ++i) {
    const DeviceItem* item = list.at(i);
    if (item == except) continue;
    if (item->m_strDeviceName() == name) return DeviceEditField::Name;
    // Only remembered, as a later entry with the same name takes precedence.
    if (item->m_strDeviceAddress() == host && item->m_iDevicePort() == port) same = DeviceEditField::Address;
  }
  return same;
}
