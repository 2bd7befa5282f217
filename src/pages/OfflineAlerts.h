#pragma once

#include "platform/AlertService.h"

#include <QString>

#include <map>

// The alerts a page showed to say that a device is offline ("The device is
// offline."), kept by device: they are withdrawn when that device's link is
// back, and only that device's. Widget-free; main thread.
class OfflineAlerts {
 public:
  OfflineAlerts() = default;
  OfflineAlerts(const OfflineAlerts&) = delete;
  OfflineAlerts& operator=(const OfflineAlerts&) = delete;

  // Tells the operator that the device is offline.
  void show(const QString& uuid);
  // Withdraws what said the device was offline: its link is back (or what
  // the alerts said no longer concerns the operator).
  void withdraw(const QString& uuid);

 private:
  std::multimap<QString, platform::AlertService::Ticket> m_tickets;
};
