#pragma once

#include "platform/Geometry.h"

#include <QString>

class DeviceItem;

// What the device panel tells the main view, and the one question it asks.
class ServerListView_Delegate {
 public:
  virtual ~ServerListView_Delegate() = default;
  virtual void ServerListView_Delegate_Device_Add(DeviceItem* /*item*/) {}
  virtual void ServerListView_Delegate_Device_Modify(DeviceItem* /*item*/, bool /*reConnect*/) {}
  // Sent while the item is still in the list; it goes when the call returns.
  virtual void ServerListView_Delegate_Device_Delete(DeviceItem* /*item*/) {}
  virtual void ServerListView_Delegate_PlayChannel(DeviceItem* /*item*/, int /*channel*/) {}
  virtual void ServerListView_Delegate_Item_Drag_End(DeviceItem* /*item*/, int /*channel*/,
                                                     const platform::Point& /*position*/) {}
  virtual void ServerListView_Delegate_List_Header_Click(DeviceItem* /*item*/) {}
  // The keyring answered for the device's password, read after the list.
  virtual void ServerListView_Delegate_Password_Read(DeviceItem* /*item*/) {}
  virtual bool IsDevicePlaying(const QString& /*uuid*/, int /*channel*/) { return false; }
};
