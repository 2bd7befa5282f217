#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <vector>

namespace configure {

// What the device's replies delivered of each item a page asked and took
// (the payload length and the element count and element length of the
// item's head), held against the block a save would send. The pages read a
// reply as its bytes in their own fixed record size (the count and element
// length of the head are not theirs to read): a saved item lies within its
// reply when its payload is no longer than the whole records, in the save's
// own record size, of the bytes the reply delivered; what the reply lacked
// would otherwise go back as zeros. A count or element length that
// disagrees with the bytes holds nothing back when the bytes cover the save.
// An item asked and not delivered is beyond its reply, unless the save
// carries none of its records (the device has none of them, by its own
// counts). A table item is whole once what its reply's count claims lies in
// the whole slots (of the save's slot length) its bytes hold: a save writes
// every slot of it, the slots the device did not have empty. The count is
// in the reply's element length where that is the slot's or agrees with
// the bytes; a loose element length (neither, or none) counts nothing, and
// the count is read in slots, as the page reads the bytes.
// The latest reply of an item is the one that counts; an item asked and
// not answered that a save does not carry holds nothing back.
class ReplyItemLedger {
 public:
  struct Delivered {
    size_t length = 0;
    uint32_t elementCount = 0;
    // The element length of the reply's head; 0 when it gave none.
    uint32_t elementLength = 0;
  };

  // The items of a query about to go out: until a reply delivers one, a
  // save that carries it is beyond its reply.
  void expect(std::span<const int> itemIds);
  void note(int itemId, size_t length, int elementCount, int elementLength = 0);
  // A table whose reply lists the slots the device has and whose save
  // writes a fixed number of slots.
  void noteTable(int itemId) { m_tables.insert(itemId); }
  void clear() {
    m_items.clear();
    m_tables.clear();
  }
  bool delivered(int itemId) const;
  // The item was asked and no reply delivered it since.
  bool lacks(int itemId) const;

  // The first item of the block that goes beyond what its reply delivered;
  // nothing when every item lies within its reply or was never asked nor
  // delivered (an item the device is never asked for). A block that cannot
  // be read gives nothing: it is the writer's to refuse.
  std::optional<int> firstBeyondReply(std::span<const uint8_t> block) const;

 private:
  // An asked item without its reply yet holds nothing.
  std::map<int, std::optional<Delivered>> m_items;
  std::set<int> m_tables;
};

}  // namespace configure
