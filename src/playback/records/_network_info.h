#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace playback {

// The device's network settings as its network-information reply carries
// them (40 bytes, little-endian; a longer reply has more we do not read).
// Address fields keep the four address bytes in wire order, first byte
// lowest, as the dotted-address formatter expects.
struct _network_info {
  static constexpr size_t kSize = 40;

  uint8_t dhcp = 0;       // non-zero: the address is assigned by DHCP
  uint8_t ddnsState = 0;  // non-zero: DDNS connected
  uint16_t httpPort = 0;
  uint16_t serverPort = 0;
  uint32_t ipAddress = 0;
  uint32_t subnetMask = 0;
  uint32_t gateway = 0;
  uint32_t firstDns = 0;
  uint32_t secondDns = 0;
  uint32_t networkState = 0;  // non-zero: connected

  // Nothing for a reply shorter than kSize.
  static std::optional<_network_info> decode(std::span<const uint8_t> reply);
};

}  // namespace playback
