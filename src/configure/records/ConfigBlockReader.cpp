/*
 * Splits a configuration block into its items by walking the item heads and the payloads behind
 * them in step. It stops at the first item that does not fit and keeps those before it.
 */
#include "configure/records/ConfigBlockReader.h"

#include "configure/records/_config_block_head.h"
#include "configure/records/_config_item_head.h"

namespace configure {

ConfigBlockReader::ConfigBlockReader(std::span<const uint8_t> block) {
  device::LittleEndian::Reader in(block);
  const auto head = _config_block_head::decode(in);
  if (!head) return;
  m_claimed = head->itemCount;
  m_headLength = head->headLength;
  m_constant = head->constant;
  // Worked out in 64 bits so that a huge claimed count cannot wrap and pass the check.
  const uint64_t headsEnd = _config_block_head::kWireSize + uint64_t{m_claimed} * _config_item_head::kWireSize;
  if (headsEnd > block.size()) return;
  size_t payloadAt = static_cast<size_t>(headsEnd);
  for (uint32_t i = 0; i < m_claimed; ++i) {
    const auto item = _config_item_head::decode(in);
    // payloadAt never exceeds the block size, so the subtraction cannot wrap.
    if (!item || item->totalLength > block.size() - payloadAt) return;
    m_items.push_back({item->itemId, item->elementCount, item->elementLength,
                       block.subspan(payloadAt, item->totalLength)});
    payloadAt += item->totalLength;
  }
  // Bytes left over after the last payload also make the block incomplete.
  m_complete = payloadAt == block.size();
}

// With duplicate ids the first one wins.
const ConfigBlockItem* ConfigBlockReader::find(int itemId) const {
  for (const auto& item : m_items) {
    if (item.itemId == itemId) return &item;
  }
  return nullptr;
}

}  // namespace configure
