#pragma once

#include <QString>

#include <cstdint>

class DeviceItem;

// Where and as whom a device of the list is logged into: its address, port
// and user name. When one of them changes, the same entry of the list leads
// to another recorder or another account (a new password does not).
struct DeviceAddress {
  QString host;
  int32_t port = 0;
  QString user;

  static DeviceAddress of(const DeviceItem& item);
  bool operator==(const DeviceAddress&) const = default;
};
