/*
 * Writes the item head as four little-endian 16-bit words, id first.
 */
#include "configure/records/_config_item_head.h"

namespace configure {

void _config_item_head::encode(device::LittleEndian::Writer& out) const {
  out.u16(itemId).u16(elementCount).u16(totalLength).u16(elementLength);
}

}  // namespace configure
