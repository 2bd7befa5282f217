/*
 * Owns the device items and keeps the channel records beside them. Items are handed out as plain
 * pointers that stay valid until remove or clear destroys the item, whatever is appended
 * meanwhile. Lookups walk the list in order and return the first match, or null.
 */
#include "devices/DeviceList.h"

#include "devices/DeviceItem.h"

#include <algorithm>

DeviceList::DeviceList() = default;
DeviceList::~DeviceList() = default;

DeviceItem* DeviceList::at(int index) const {
  if (index < 0 || index >= count()) return nullptr;
  return m_items[static_cast<size_t>(index)].get();
}

int DeviceList::indexOf(const DeviceItem* item) const {
  for (int i = 0; i < count(); ++i) {
    if (m_items[static_cast<size_t>(i)].get() == item) return i;
  }
  return -1;
}

DeviceItem* DeviceList::FindDeviceItem(const QString& uuid) const {
  for (const auto& item : m_items) {
    if (item->m_strDeviceUUID() == uuid) return item.get();
  }
  return nullptr;
}

DeviceItem* DeviceList::findByName(const QString& name) const {
  for (const auto& item : m_items) {
    if (item->m_strDeviceName() == name) return item.get();
  }
  return nullptr;
}

// Takes ownership; nothing here checks for a UUID or name already present, and a later duplicate
// would be hidden from the lookups.
DeviceItem* DeviceList::append(std::unique_ptr<DeviceItem> item) {
  m_items.push_back(std::move(item));
  return m_items.back().get();
}

void DeviceList::remove(const DeviceItem* item) {
  auto it = std::find_if(m_items.begin(), m_items.end(), [item](const auto& p) { return p.get() == item; });
  if (it == m_items.end()) return;
  // Taken out first, so that the list never holds an item being destroyed.
  std::unique_ptr<DeviceItem> gone = std::move(*it);
  m_items.erase(it);
}

void DeviceList::clear() {
  // The list is already empty when the items are destroyed at the end of this function.
  std::vector<std::unique_ptr<DeviceItem>> gone;
  gone.swap(m_items);
}

const ChannelInfo* DeviceList::findChannel(const QString& deviceName, const QString& title) const {
  for (const ChannelInfo& c : m_channels) {
    if (c.m_pDeviceName() == deviceName && c.m_pChannelName() == title) return &c;
  }
  return nullptr;
}

// Finds or adds. If channel 1 is recorded under a device name and title, asking for channel 2
// under the same two adds a second record, while findChannel still returns the first.
const ChannelInfo& DeviceList::channelRecord(const QString& deviceName, const QString& title, int channel) {
  for (const ChannelInfo& c : m_channels) {
    if (c.m_pDeviceName() == deviceName && c.m_pChannelName() == title && c.m_ChannelID() == channel) return c;
  }
  m_channels.emplace_back(deviceName, title, channel);
  return m_channels.back();
}
