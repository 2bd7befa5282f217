#include "configure/records/_config_item_head.h"

namespace configure {

void _config_item_head::encode(device::LittleEndian::Writer& out) const {
  out.u16(itemId).u16(elementCount).u16(totalLength).u16(elementLength);
}

std::optional<_config_item_head> _config_item_head::decode(device::LittleEndian::Reader& in) {
  if (in.remaining() < kWireSize) return std::nullopt;
  _config_item_head head;
  head.itemId = in.u16();
  head.elementCount = in.u16();
  head.totalLength = in.u16();
  head.elementLength = in.u16();
  return head;
}

}  // namespace configure
