#include "configure/records/_config_block_head.h"

namespace configure {

void _config_block_head::encode(device::LittleEndian::Writer& out) const {
  out.u32(headLength).u32(itemCount).u32(constant);
}

std::optional<_config_block_head> _config_block_head::decode(device::LittleEndian::Reader& in) {
  if (in.remaining() < kWireSize) return std::nullopt;
  _config_block_head head;
  head.headLength = in.u32();
  head.itemCount = in.u32();
  head.constant = in.u32();
  return head;
}

}  // namespace configure
