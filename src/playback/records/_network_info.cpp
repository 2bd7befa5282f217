/*
 * Decodes the reply by reading its fields in wire order, so each read and skip fixes the offset of
 * those after it.
 */
#include "playback/records/_network_info.h"

#include "device/codec/LittleEndian.h"

namespace playback {

std::optional<_network_info> _network_info::decode(std::span<const uint8_t> reply) {
  if (reply.size() < kSize) return std::nullopt;
  device::LittleEndian::Reader in(reply.first(kSize));
  _network_info info;
  info.dhcp = in.u8();
  in.skip(1);
  info.ddnsState = in.u8();
  // The skipped byte puts the ports at offset 4 and the addresses at 8.
  in.skip(1);
  info.httpPort = in.u16();
  info.serverPort = in.u16();
  info.ipAddress = in.u32();
  info.subnetMask = in.u32();
  info.gateway = in.u32();
  info.firstDns = in.u32();
  info.secondDns = in.u32();
  info.networkState = in.u32();
  return info;
}

}  // namespace playback
