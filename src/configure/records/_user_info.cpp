/*
 * Turns one user-table slot into a struct and back; decode and encode walk the fields in the same
 * order, so a change to one needs the matching change in the other.
 */
#include "configure/records/_user_info.h"

namespace configure {

std::optional<_user_info> _user_info::decode(std::span<const uint8_t> bytes) {
  if (bytes.size() < kWireSize) return std::nullopt;
  device::LittleEndian::Reader in(bytes.first(kWireSize));
  _user_info r;
  r.bindMac = in.u32();
  r.authority = in.u32();
  r.group = in.u32();
  for (auto& mask : r.masks) mask = in.u64();
  in.copy(r.name.data(), r.name.size());
  in.copy(r.password.data(), r.password.size());
  in.copy(r.MAC.data(), r.MAC.size());
  return r;
}

void _user_info::encode(device::LittleEndian::Writer& out) const {
  out.u32(bindMac).u32(authority).u32(group);
  for (uint64_t mask : masks) out.u64(mask);
  // The fields take 12 + 48 + 36 + 36 + 6 = 138 bytes; the two zeros bring the record to
  // kWireSize.
  out.bytes(name).bytes(password).bytes(MAC).zeros(2);
}

}  // namespace configure
