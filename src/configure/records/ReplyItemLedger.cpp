#include "configure/records/ReplyItemLedger.h"

#include "device/ConfigBlockReader.h"

#include <algorithm>

namespace configure {

void ReplyItemLedger::note(int itemId, size_t length, int elementCount) {
  m_items[itemId] = {length, static_cast<uint32_t>(std::max(elementCount, 0))};
}

std::optional<int> ReplyItemLedger::firstBeyondReply(std::span<const uint8_t> block) const {
  const device::ConfigBlockReader reader(block);
  for (const device::ConfigBlockItem& item : reader.items()) {
    const auto found = m_items.find(item.itemId);
    if (found == m_items.end()) continue;
    const Delivered& reply = found->second;
    const bool shorter = item.payload.size() > reply.length;
    const bool lying = uint64_t{reply.elementCount} * item.elementLength > reply.length;
    if (shorter || lying) return item.itemId;
  }
  return std::nullopt;
}

}  // namespace configure
