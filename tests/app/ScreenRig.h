#pragma once

// What the real-window programs share: their error line, a home folder of
// their own, the simulated recorder streaming a generated clip, a device
// list with that recorder on the loopback and its password, and a
// remembered local account, "operator" with "pw".
#include <QDir>
#include <QString>
#include <QTextStream>

#include "SimClip.h"
#include "SimRov3Recorder.h"
#include "app/AccountRecord.h"
#include "platform/CredentialStore.h"
#include "platform/Paths.h"
#include "platform/Plist.h"

namespace screenrig {

inline QTextStream& err() {
  static QTextStream stream(stderr);
  return stream;
}

inline bool fail(const QString& what) {
  err() << what << "\n";
  err().flush();
  return false;
}

// An empty home folder under the working folder, the client's files and a
// keyring in memory in it; returns its path.
inline QString prepareHome(const QString& name) {
  const QString home = QDir::currentPath() + "/" + name;
  QDir(home).removeRecursively();
  platform::Paths::setRoot(home);
  QDir().mkpath(platform::Paths::preferencesDir());
  platform::CredentialStore::setBackend(platform::CredentialStore::Backend::MemoryKeyring);
  return home;
}

// Starts the recorder streaming a generated clip; false when it cannot.
inline bool startRecorder(sim::SimRov3Recorder& recorder, const QString& home) {
  const QString clip = sim::SimClip::generate(home + "/clip", 100, 352, 288);
  recorder.setClip(sim::SimClip::load(clip));
  recorder.config().autoStream = true;
  return !clip.isEmpty() && recorder.start();
}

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
  platform::CredentialStore::store(AccountRecord::credentialKey(), "pw");
}

}  // namespace screenrig
