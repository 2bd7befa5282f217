#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace device {

// One item of a configuration block as read: its head's fields and a view of
// its payload inside the block.
struct ConfigBlockItem {
  uint16_t itemId = 0;
  uint16_t elementCount = 0;
  uint16_t elementLength = 0;
  std::span<const uint8_t> payload;
};

// Reads a configuration block (a reply, or a save the client built): the
// 12-byte head (its length, the item count, a constant), the 8-byte item
// heads from byte 12 (id, element count, payload length, element length, 16
// bits each), the payloads one after the other behind the last head. Only
// items lying wholly inside the bytes are given; the reader stops at the
// first that does not, and says so.
class ConfigBlockReader {
 public:
  static constexpr size_t kBlockHead = 12;
  static constexpr size_t kItemHead = 8;

  explicit ConfigBlockReader(std::span<const uint8_t> block);

  const std::vector<ConfigBlockItem>& items() const { return m_items; }
  // The item count the head claims (0 when there is no whole head).
  uint32_t claimedCount() const { return m_claimed; }
  uint32_t headLength() const { return m_headLength; }
  uint32_t constant() const { return m_constant; }
  // Every claimed item was read and the block ends with the last payload.
  bool complete() const { return m_complete; }
  // The first item with this id, or nullptr.
  const ConfigBlockItem* find(int itemId) const;

 private:
  std::vector<ConfigBlockItem> m_items;
  uint32_t m_claimed = 0;
  uint32_t m_headLength = 0;
  uint32_t m_constant = 0;
  bool m_complete = false;
};

}  // namespace device
