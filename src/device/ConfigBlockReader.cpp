/*
 * Parses a whole configuration block in its constructor, walking the item heads and the payloads
 * in step, and then answers lookups from the list it built. The payloads are views, so the block's
 * bytes must outlive the reader and any item taken from it.
 */
#include "device/ConfigBlockReader.h"

#include "device/codec/LittleEndian.h"

namespace device {

ConfigBlockReader::ConfigBlockReader(std::span<const uint8_t> block) {
  if (block.size() < kBlockHead) return;
  LittleEndian::Reader in(block);
  m_headLength = in.u32();
  m_claimed = in.u32();
  m_constant = in.u32();
  // Computed in 64 bits so that a huge claimed count cannot wrap and pass the check; two items
  // give 12 + 2 * 8 = 28.
  const uint64_t headsEnd = kBlockHead + uint64_t{m_claimed} * kItemHead;
  if (headsEnd > block.size()) return;
  size_t payloadAt = static_cast<size_t>(headsEnd);
  for (uint32_t i = 0; i < m_claimed; ++i) {
    ConfigBlockItem item;
    item.itemId = in.u16();
    item.elementCount = in.u16();
    const uint16_t totalLength = in.u16();
    item.elementLength = in.u16();
    // payloadAt never exceeds the block size, so the subtraction cannot wrap. Items read before
    // this point stay available, with complete() false.
    if (totalLength > block.size() - payloadAt) return;
    item.payload = block.subspan(payloadAt, totalLength);
    m_items.push_back(item);
    payloadAt += totalLength;
  }
  m_complete = payloadAt == block.size();
}

const ConfigBlockItem* ConfigBlockReader::find(int itemId) const {
  for (const auto& item : m_items) {
    if (item.itemId == itemId) return &item;
  }
  return nullptr;
}

}  // namespace device
