/*
 * Builds a device entry around its UUID: the connection object is created with that UUID,
 * recreated with the same one on a reset, and ended through the closer in either case.
 */
#include "devices/DeviceItem.h"

#include "devices/DeviceUUID.h"
#include "devices/ServerListItemHeader.h"
#include "device/ConnectAtom.h"
#include "platform/DelayedCall.h"

void ConnectAtomCloser::operator()(device::ConnectAtom* atom) const {
  if (!atom) return;
  // Cleared first, so that nothing the two calls below set off reaches the delegate.
  atom->setM_pDelegate(nullptr);
  atom->ReleaseDownload();
  atom->DisConnectServer();
  atom->deleteLater();
}

// m_uuid is declared before m_atom, so it is set by the time the connection object takes it.
DeviceItem::DeviceItem(const QString& uuid)
    : m_uuid(uuid.isNull() ? DeviceUUID::generate() : uuid), m_atom(new device::ConnectAtom(m_uuid)) {}

DeviceItem::~DeviceItem() = default;

void DeviceItem::setM_strDeviceUserPassword(const QString& v) {
  if (v == m_password) return;
  m_password = v;
  m_passwordState = PasswordState::Pending;
}

void DeviceItem::ResetDeviceAtom() { m_atom.reset(new device::ConnectAtom(m_uuid)); }

void DeviceItem::setRetryCall(std::unique_ptr<platform::DelayedCall> call) { m_retry = std::move(call); }

ServerListItemHeader* DeviceItem::GetServerListItemHeader(const platform::Rect& frame) {
  if (!m_header) m_header = std::make_unique<ServerListItemHeader>(frame);
  m_header->m_pTitleLable()->setStringValue(m_name);
  return m_header.get();
}
