#pragma once

#include "../live/FakeMainView.h"

#include <QMap>

// The main view as the information page sees it: the device texts it is
// given, and the queries it was asked, in order.
class InformationMainView : public FakeMainView {
 public:
  QMap<QString, QString> texts;  // "name", "id", "mac", ...
  QStringList queries;

  void QueryNetWorkInformation(const QString& uuid) override { queries << "network " + uuid; }
  void QueryOnlineUserInformation(const QString& uuid) override { queries << "users " + uuid; }
  QString GetDeviceName(const QString&) override { return texts.value("name"); }
  QString GetDeviceID(const QString&) override { return texts.value("id"); }
  QString GetDeviceMAC(const QString&) override { return texts.value("mac"); }
  QString GetDeviceSoftwareVersion(const QString&) override { return texts.value("software"); }
  QString GetDeviceBuildDate(const QString&) override { return texts.value("date"); }
  QString GetDeviceHardVersion(const QString&) override { return texts.value("hardware"); }
  QString GetDeviceMCUVersion(const QString&) override { return texts.value("mcu"); }
  QString GetDeviceKernelVersion(const QString&) override { return texts.value("kernel"); }
};
