/*
 * Turns device data into label and value rows for the information page, keeping no state between
 * calls. Fixed labels and the status words pass through the caller's lookup, while texts reported
 * by the device are used unchanged. The order in which rows are added is the order they are
 * returned in, and the server type decides which tabs and system rows exist.
 */
#include "playback/records/InformationRows.h"

#include "device/Family.h"
#include "platform/TimeFormat.h"

namespace playback {

namespace {

// Used for both the network and the DDNS state, so the two rows share the same pair of words.
QString connectedText(bool connected, const InformationRows::Lookup& lookup) {
  return lookup(connected ? QStringLiteral("Information_Network_Connected")
                          : QStringLiteral("Information_Network_UnConnected"));
}

QString dotted(uint32_t address) { return platform::TimeFormat::LongToIPString(address); }

}  // namespace

std::vector<int> InformationRows::TabTags(int serverType) {
  // Any other server type, an unknown one included, gets the system tab alone.
  if (serverType == device::Family::kRov3) return {kSystemTab, kNetworkTab, kOnlineUserTab};
  return {kSystemTab};
}

std::vector<InfoItem> InformationRows::SystemRows(int serverType, const DeviceTexts& texts, const Lookup& lookup) {
  std::vector<InfoItem> rows;
  // Looks up the label only; the value is stored as given, so an empty device text still makes a
  // row.
  const auto add = [&](const char* key, const QString& value) { rows.push_back({lookup(QString::fromLatin1(key)), value}); };
  add("Information_System_DeviceName", texts.name);
  add("Information_System_DeviceID", texts.id);
  // The version rows are added between the ID and the launch date, so moving this block changes
  // the table's order.
  if (serverType == device::Family::kRov3) {
    add("Information_System_HardVersion", texts.hardVersion);
    add("Information_System_MCUVersion", texts.mcuVersion);
    add("Information_System_KernelVersion", texts.kernelVersion);
    add("Information_System_FirmwareVersion", texts.softwareVersion);
  }
  add("Information_System_LaunchDate", texts.buildDate);
  return rows;
}

std::vector<InfoItem> InformationRows::NetworkRows(const _network_info& info, const QString& mac,
                                                   const Lookup& lookup) {
  const QString approach = lookup(info.dhcp ? QStringLiteral("Information_Network_Dynamic")
                                            : QStringLiteral("Information_Network_StaticIP"));
  // The order of this array is the order of the rows. Values are already finished texts here,
  // while the keys are looked up in the loop below. For the two states any value other than 0
  // counts as connected.
  const std::pair<const char*, QString> fields[] = {
      {"Information_Network_HttpPort", QString::number(info.httpPort)},
      {"Information_Network_ServerPort", QString::number(info.serverPort)},
      {"Information_Network_IPAddress", dotted(info.ipAddress)},
      {"Information_Network_SubMask", dotted(info.subnetMask)},
      {"Information_Network_Gateway", dotted(info.gateway)},
      {"Information_Network_OneDNS", dotted(info.firstDns)},
      {"Information_Network_TwoDNS", dotted(info.secondDns)},
      {"Information_Network_Approach", approach},
      {"Information_Network_Status", connectedText(info.networkState != 0, lookup)},
      {"Information_Network_DDNS", connectedText(info.ddnsState != 0, lookup)},
      {"Information_Network_MAC", mac},
  };
  std::vector<InfoItem> rows;
  for (const auto& [key, value] : fields) rows.push_back({lookup(QString::fromLatin1(key)), value});
  return rows;
}

std::vector<InfoItem> InformationRows::OnlineUserRows(const std::vector<_online_user_info>& users) {
  std::vector<InfoItem> rows;
  rows.reserve(users.size());
  // The user name itself is the label, so no lookup is needed; an empty list gives an empty table.
  for (const _online_user_info& user : users) rows.push_back({user.userName, dotted(user.clientAddress)});
  return rows;
}

}  // namespace playback
