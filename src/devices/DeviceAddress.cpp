/*
 * Takes a device's address, port and user name as one comparable value.
 */
#include "devices/DeviceAddress.h"

#include "devices/DeviceItem.h"

DeviceAddress DeviceAddress::of(const DeviceItem& item) {
  return {item.m_strDeviceAddress(), item.m_iDevicePort(), item.m_strDeviceUserName()};
}
