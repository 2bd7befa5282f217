#include "configure/records/ReplyItemLedger.h"

#include "device/ConfigBlockReader.h"

#include <algorithm>

namespace configure {

void ReplyItemLedger::expect(std::span<const int> itemIds) {
  for (int id : itemIds) m_items[id].reset();
}

void ReplyItemLedger::note(int itemId, size_t length, int elementCount, int elementLength) {
  m_items[itemId] = Delivered{length, static_cast<uint32_t>(std::max(elementCount, 0)),
                              static_cast<uint32_t>(std::max(elementLength, 0))};
}

bool ReplyItemLedger::delivered(int itemId) const {
  const auto found = m_items.find(itemId);
  return found != m_items.end() && found->second.has_value();
}

bool ReplyItemLedger::lacks(int itemId) const {
  const auto found = m_items.find(itemId);
  return found != m_items.end() && !found->second.has_value();
}

std::optional<int> ReplyItemLedger::firstBeyondReply(std::span<const uint8_t> block) const {
  const device::ConfigBlockReader reader(block);
  for (const device::ConfigBlockItem& item : reader.items()) {
    const auto found = m_items.find(item.itemId);
    if (found == m_items.end()) continue;
    if (!found->second) {
      // No records of it go back: nothing of the device's is lost.
      if (item.payload.empty() && item.elementCount == 0) continue;
      return item.itemId;
    }
    const Delivered& reply = *found->second;
    if (m_tables.contains(item.itemId)) {
      // What the count claims lies in the whole slots delivered. It counts
      // in the reply's element length where that is the slot's or agrees
      // with the bytes; a loose one (neither) counts nothing, and the count
      // is read in the save's slots, as the page reads the bytes.
      const uint64_t slot = item.elementLength;
      const uint64_t wholeSlots = slot ? reply.length / slot * slot : reply.length;
      const uint64_t given = reply.elementLength;
      const bool loose = given == 0 || (given != slot && uint64_t{reply.elementCount} * given != reply.length);
      const uint64_t claimed = uint64_t{reply.elementCount} * (loose ? slot : given);
      if (claimed > wholeSlots) return item.itemId;
      continue;
    }
    // The reply's bytes in whole records of the save's own size.
    const size_t record = item.elementLength ? item.elementLength : item.payload.size();
    const size_t whole = record ? reply.length / record * record : reply.length;
    if (item.payload.size() > whole) return item.itemId;
  }
  return std::nullopt;
}

}  // namespace configure
