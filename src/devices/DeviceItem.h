#pragma once

#include <QString>

#include <cstdint>
#include <memory>

namespace device {
class ConnectAtom;
}
namespace platform {
class DelayedCall;
struct Rect;
}
class ServerListItemHeader;

// Ends a connection object without waiting: no more reports, discovery and
// session dropped, the object itself deleted once the event loop is back.
struct ConnectAtomCloser {
  void operator()(device::ConnectAtom* atom) const;
};

// One entry of the device list: what the operator entered for a device, its
// device UUID, whether it is logged in, and its connection object, which
// lives as long as the item (or until the item is told to start afresh).
class DeviceItem {
 public:
  // Where the password stands with the credential store. Pending: the store
  // does not hold it yet (new, changed, read in clear from an older file, or
  // an earlier store failed). Stored: nothing to write, the store holds it as
  // it is (for an empty password: holds nothing), or it could not be asked
  // and its entry is left alone. Unread: a keyring that is locked or did
  // not answer may hold it; the password in memory is then empty and is
  // neither used to log in nor written to the store. Reading: the keyring is being asked for it; the
  // device is not logged into until the answer, and its entry stays as it is.
  enum class PasswordState { Pending, Stored, Unread, Reading };
  // Why the device is off line, where the operator has something to mend:
  // its address names no host, its login was refused for the user name or
  // password, or the user lacks the right to log in. None otherwise.
  enum class OfflineReason { None, AddressNotFound, LoginRefused, NoRight };

  // A null uuid makes a fresh device UUID; any other text is kept as given.
  explicit DeviceItem(const QString& uuid = QString());
  ~DeviceItem();
  DeviceItem(const DeviceItem&) = delete;
  DeviceItem& operator=(const DeviceItem&) = delete;

  const QString& m_strDeviceName() const { return m_name; }
  const QString& m_strDeviceAddress() const { return m_address; }
  const QString& m_strDeviceUserName() const { return m_userName; }
  const QString& m_strDeviceUserPassword() const { return m_password; }
  const QString& m_strDeviceUUID() const { return m_uuid; }
  int32_t m_iDevicePort() const { return m_port; }
  bool m_bConnected() const { return m_connected; }
  bool m_bTalkStart() const { return m_talkStart; }
  PasswordState passwordState() const { return m_passwordState; }
  OfflineReason offlineReason() const { return m_offlineReason; }
  device::ConnectAtom* m_pDeviceAtom() const { return m_atom.get(); }

  void setM_strDeviceName(const QString& v) { m_name = v; }
  void setM_strDeviceAddress(const QString& v) { m_address = v; }
  void setM_strDeviceUserName(const QString& v) { m_userName = v; }
  // A different password is pending until it is stored.
  void setM_strDeviceUserPassword(const QString& v);
  void setM_iDevicePort(int32_t v) { m_port = v; }
  void setM_bConnected(bool v) { m_connected = v; }
  void setM_bTalkStart(bool v) { m_talkStart = v; }
  void setPasswordState(PasswordState state) { m_passwordState = state; }
  void setOfflineReason(OfflineReason reason) { m_offlineReason = reason; }

  // Drops the connection object and makes a fresh one for the same UUID, so
  // that a discovery or login under way reports nothing any more.
  void ResetDeviceAtom();

  // The pending reconnect of this device, if any; it goes with the item.
  platform::DelayedCall* retryCall() const { return m_retry.get(); }
  void setRetryCall(std::unique_ptr<platform::DelayedCall> call);

  // The row header, made with the frame on the first call; its title follows
  // the device name at every call.
  ServerListItemHeader* GetServerListItemHeader(const platform::Rect& frame);
  ServerListItemHeader* m_pServerListItemHeader() const { return m_header.get(); }

 private:
  QString m_name;
  QString m_address;
  QString m_userName;
  QString m_password;
  QString m_uuid;
  int32_t m_port = 80;
  bool m_connected = false;
  bool m_talkStart = false;
  PasswordState m_passwordState = PasswordState::Pending;
  OfflineReason m_offlineReason = OfflineReason::None;
  std::unique_ptr<device::ConnectAtom, ConnectAtomCloser> m_atom;
  std::unique_ptr<platform::DelayedCall> m_retry;
  std::unique_ptr<ServerListItemHeader> m_header;
};
