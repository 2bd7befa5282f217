#pragma once

// What the real-window programs give the client before it starts: a device
// list with the simulated recorder on the loopback and its password, and a
// remembered local account, "operator" with "pw".
#include <QDir>
#include <QString>

#include "app/AccountRecord.h"
#include "platform/CredentialStore.h"
#include "platform/Paths.h"
#include "platform/Plist.h"

namespace screenrig {

inline void writeDeviceList(const QString& uuid, int port) {
  platform::PlistValue::Array fields;
  for (const QString& v : {QString("Simulated recorder"), QString("127.0.0.1"), QString::number(port), QString("admin"),
                           QString(), uuid})
    fields.push_back(platform::PlistValue::string(v));
  platform::PlistValue::Array list;
  list.push_back(platform::PlistValue::array(std::move(fields)));
  platform::Plist::writeXml(QDir(platform::Paths::preferencesDir()).filePath("DeviceList.plist"),
                            platform::PlistValue::array(std::move(list)));
  platform::CredentialStore::store(uuid, "secret");
}

inline void writeAccount() {
  AccountRecord r;
  r.m_bCreateAccount = true;
  r.m_strAccountUserName = r.m_strUserName = "operator";
  r.m_strAccountPassword = r.m_strPassword = "pw";
  r.m_bRememberInfo = true;
  r.m_bAutoLogin = false;
  r.WriteAccountConfigure();
}

}  // namespace screenrig
