/*
 * Writes the block head as three little-endian 32-bit words in field order.
 */
#include "configure/records/_config_block_head.h"

namespace configure {

void _config_block_head::encode(device::LittleEndian::Writer& out) const {
  out.u32(headLength).u32(itemCount).u32(constant);
}

}  // namespace configure
