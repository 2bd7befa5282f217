#include "pages/OfflineAlerts.h"

#include "ui/GlobalFunctions.h"

void OfflineAlerts::show(const QString& uuid) {
  m_tickets.emplace(uuid, GlobalFunctions::ShowMessageAlert(GlobalFunctions::GetLocalString("Device_State_Offline")));
}

void OfflineAlerts::withdraw(const QString& uuid) {
  const auto [first, last] = m_tickets.equal_range(uuid);
  // An alert the operator answered already is left alone by the service.
  for (auto it = first; it != last; ++it) platform::AlertService::withdraw(it->second);
  m_tickets.erase(first, last);
}
