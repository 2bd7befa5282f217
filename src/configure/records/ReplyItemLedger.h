#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <span>

namespace configure {

// What the device's replies delivered of each item a page took (the payload
// length and the element count of the item's head), held against the block
// a save would send. A saved item is beyond its reply when its payload is
// longer than the reply's (what the reply lacked would go back as zeros) or
// when the reply claimed more elements of the saved length than its bytes
// hold (a lying head). The latest reply of an item is the one that counts.
class ReplyItemLedger {
 public:
  struct Delivered {
    size_t length = 0;
    uint32_t elementCount = 0;
  };

  void note(int itemId, size_t length, int elementCount);
  void clear() { m_items.clear(); }
  bool delivered(int itemId) const { return m_items.contains(itemId); }

  // The first item of the block that goes beyond what its reply delivered;
  // nothing when every item lies within its reply or came from no reply
  // (an item the device is never asked for). A block that cannot be read
  // gives nothing: it is the writer's to refuse.
  std::optional<int> firstBeyondReply(std::span<const uint8_t> block) const;

 private:
  std::map<int, Delivered> m_items;
};

}  // namespace configure
