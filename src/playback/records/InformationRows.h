#pragma once

#include "playback/records/InfoItem.h"
#include "playback/records/_network_info.h"
#include "playback/records/_online_user_info.h"

#include <QString>

#include <functional>
#include <vector>

namespace playback {

// What the information page shows: its tabs for a server type and the rows
// of its three tables. Texts that are keys of the strings table go through
// the given lookup, so the rows come out as they are shown.
class InformationRows {
 public:
  using Lookup = std::function<QString(const QString& key)>;

  static constexpr int kSystemTab = 1000;
  static constexpr int kNetworkTab = 1001;
  static constexpr int kOnlineUserTab = 1002;

  // The device-reported texts of the system table.
  struct DeviceTexts {
    QString name, id, hardVersion, mcuVersion, kernelVersion, softwareVersion, buildDate;
  };

  // System only, or all three tabs for a ROV3 device, in bar order.
  static std::vector<int> TabTags(int serverType);
  // Name, ID and build date; a ROV3 device adds its four versions between.
  static std::vector<InfoItem> SystemRows(int serverType, const DeviceTexts& texts, const Lookup& lookup);
  // The ten fields of the reply in the page's order, then the MAC address.
  static std::vector<InfoItem> NetworkRows(const _network_info& info, const QString& mac, const Lookup& lookup);
  // One row per user: the name and the dotted client address.
  static std::vector<InfoItem> OnlineUserRows(const std::vector<_online_user_info>& users);
};

}  // namespace playback
