#pragma once

#include "pages/ChannelInfo.h"

#include <QString>

#include <memory>
#include <vector>

class DeviceItem;

// The operator's devices in list order, owned here, and the channel rows the
// device tree has shown. The device panel owns one; the main view reaches it
// through the panel. Main thread only.
class DeviceList {
 public:
  DeviceList();
  ~DeviceList();
  DeviceList(const DeviceList&) = delete;
  DeviceList& operator=(const DeviceList&) = delete;

  int count() const { return static_cast<int>(m_items.size()); }
  // The item at position index, null outside the list.
  DeviceItem* at(int index) const;
  int indexOf(const DeviceItem* item) const;
  // The first item whose device UUID equals uuid exactly, or null.
  DeviceItem* FindDeviceItem(const QString& uuid) const;
  DeviceItem* findByName(const QString& name) const;

  DeviceItem* append(std::unique_ptr<DeviceItem> item);
  // Removes and destroys the item (nothing when it is not in the list).
  void remove(const DeviceItem* item);
  void clear();

  // The channel rows: the record of (device name, title), made on first need.
  const std::vector<ChannelInfo>& m_pChannelInfoArray() const { return m_channels; }
  const ChannelInfo* findChannel(const QString& deviceName, const QString& title) const;
  const ChannelInfo& channelRecord(const QString& deviceName, const QString& title, int channel);

 private:
  std::vector<std::unique_ptr<DeviceItem>> m_items;
  std::vector<ChannelInfo> m_channels;
};
