/*
 * Checks the ledger that remembers how much each reply delivered and names the first item of a
 * save block that would write more than that. Replies are entered with note, queries with expect
 * and slot tables with noteTable; firstBeyondReply then reads the finished block against those
 * entries. An item neither asked nor replied passes, one asked and still open does not, and a
 * later reply or query replaces what was known before.
 */
#include <gtest/gtest.h>

#include "configure/records/ConfigBlockWriter.h"
#include "configure/records/ReplyItemLedger.h"

#include <optional>
#include <vector>

using configure::ConfigBlockWriter;
using configure::ReplyItemLedger;

namespace {

// A block of one item of count records of size bytes.
std::vector<uint8_t> blockOf(int item, size_t count, size_t size) {
  ConfigBlockWriter writer;
  // The filler value has no bearing on the verdict, which rests on the item's count and record
  // size.
  writer.addRecords(item, count, size, std::vector<uint8_t>(count * size, 0x5A));
  return *writer.build();
}

}  // namespace

// A reply is judged as the pages read it: its bytes in whole records of the
// save's own record size, whatever its count and element length say; a
// table item is judged by its count in the slots delivered, and its save
// may write more slots than the reply listed.
TEST(ReplyItemLedger, ASavedItemMayNotGoBeyondWhatItsReplyDelivered) {
  // The three reply values are what note receives; savedCount and recordSize describe the item in
  // the block. A case is refused when the ledger names the item.
  struct Case {
    const char* name;
    size_t replyLength;
    int replyCount;
    int replyElementLength;
    bool table;
    size_t savedCount;
    size_t recordSize;
    bool refused;
  };
  // For a plain item the whole records in the reply must cover the save: 47 / 12 = 3 falls short
  // of 4, while 48 / 12 = 4 is enough under any claimed count. A table may save more slots than
  // came, provided its claim is covered: 1400 / 140 = 10 slots bear out a count of 10 but not 11
  // or 64. In the 139-byte case 8959 / 140 = 63 whole slots stand against a claim of 64.
  const Case cases[] = {
      {"the reply's four records back", 48, 4, 12, false, 4, 12, false},
      {"fewer records than the reply held", 48, 4, 12, false, 2, 12, false},
      {"a longer reply", 4000, 4, 12, false, 4, 12, false},
      {"one byte short", 47, 4, 12, false, 4, 12, true},
      {"one record of four", 12, 4, 12, false, 4, 12, true},
      {"no bytes at all", 0, 1, 4, false, 1, 4, true},
      {"a count beyond the bytes that cover the save", 48, 8, 12, false, 4, 12, false},
      {"a count of 0 over whole bytes", 48, 0, 12, false, 4, 12, false},
      {"a negative count over whole bytes", 48, -1, 12, false, 4, 12, false},
      {"counted in bytes", 48, 48, 1, false, 4, 12, false},
      {"counted as one element of them all", 48, 1, 48, false, 4, 12, false},
      {"counted in half records, twice too many", 48, 16, 6, false, 4, 12, false},
      {"no element length, a count beyond the bytes", 48, 8, 0, false, 4, 12, false},
      {"no element length, a count the bytes hold", 48, 4, 0, false, 4, 12, false},
      {"the reply's 64 user slots", 8960, 64, 140, true, 64, 140, false},
      {"64 slots claimed, ten sent", 1400, 64, 140, true, 64, 140, true},
      {"the 64 user slots in one loose element length", 8960, 64, 8960, true, 64, 140, false},
      {"ten slots counted in a loose element length", 1400, 10, 8960, true, 64, 140, false},
      {"64 slots claimed in a loose element length, ten sent", 1400, 64, 8960, true, 64, 140, true},
      {"a table of ten slots sent whole, 64 saved", 1400, 10, 140, true, 64, 140, false},
      {"ten slots as an item not a table", 1400, 10, 140, false, 64, 140, true},
      {"a table of ten slots without an element length", 1400, 10, 0, true, 64, 140, false},
      {"a table claiming eleven slots in ten", 1400, 11, 140, true, 64, 140, true},
      {"a table of sixteen slots, its count without units, one slot sent", 140, 16, 0, true, 64, 140, true},
      {"a table counted in one element of its ten slots", 1400, 1, 1400, true, 64, 140, false},
      {"a table of 64 elements of 139 bytes over 63 whole slots", 8959, 64, 139, true, 64, 140, true},
      {"a table claiming less than one slot", 139, 1, 139, true, 64, 140, true},
      {"an empty list claimed as such", 0, 0, 68, false, 0, 68, false},
      {"receivers claimed, none sent, none saved", 0, 4, 68, false, 0, 68, false},
      {"receivers claimed, none sent, one saved", 0, 4, 68, false, 1, 68, true},
      {"a loose element length over whole records", 144, 4, 144, false, 4, 36, false},
      {"a count of records over bytes a record short", 143, 4, 36, false, 4, 36, true},
  };
  for (const Case& c : cases) {
    ReplyItemLedger ledger;
    // Marking the item as a table is what lets ten delivered slots be saved as 64; the same reply
    // unmarked is refused.
    if (c.table) ledger.noteTable(1025);
    ledger.note(1025, c.replyLength, c.replyCount, c.replyElementLength);
    const auto beyond = ledger.firstBeyondReply(blockOf(1025, c.savedCount, c.recordSize));
    EXPECT_EQ(beyond.has_value(), c.refused) << c.name;
    if (beyond) {
      EXPECT_EQ(*beyond, 1025) << c.name;
    }
  }
}

// An item asked and not answered holds back a save that carries it, and
// only such a save.
TEST(ReplyItemLedger, AnAskedItemWithoutItsReplyIsBeyondIt) {
  ReplyItemLedger ledger;
  const int asked[] = {260, 1025, 1033};
  ledger.note(1025, 48, 4, 12);
  // The query comes after the reply noted above and voids it, so only a note made from here on
  // counts for 1025.
  ledger.expect(asked);
  EXPECT_FALSE(ledger.delivered(1025)) << "a new query's reply is the one that counts";
  EXPECT_EQ(ledger.firstBeyondReply(blockOf(1025, 4, 12)), std::optional<int>(1025));
  ledger.note(260, 4, 1, 4);
  // The same figures as before now satisfy the save, because they answer the latest query.
  ledger.note(1025, 48, 4, 12);
  EXPECT_FALSE(ledger.firstBeyondReply(blockOf(1025, 4, 12))) << "1033 never came, and is not saved";
  EXPECT_EQ(ledger.firstBeyondReply(blockOf(1033, 1, 8)), std::optional<int>(1033));
  EXPECT_FALSE(ledger.firstBeyondReply(blockOf(1033, 0, 8))) << "saved with no records, it loses nothing";
}

TEST(ReplyItemLedger, TheLatestReplyCountsAndItemsNoReplyDeliveredPass) {
  ReplyItemLedger ledger;
  ConfigBlockWriter writer;
  // The block needs 4 bytes for 258 and 16 for 769, in that order.
  writer.addU32(258, 7);
  writer.addRecords(769, 4, 4, std::vector<uint8_t>(16, 1));
  writer.addU32(999, 1);  // never replied: not the ledger's to judge
  const std::vector<uint8_t> block = *writer.build();
  EXPECT_FALSE(ledger.firstBeyondReply(block)) << "nothing noted";
  ledger.note(258, 4, 1);
  // Eight bytes cover two of the four records saved. The element length is left out, as a plain
  // item is judged by its bytes.
  ledger.note(769, 8, 4);
  EXPECT_EQ(ledger.firstBeyondReply(block), std::optional<int>(769));
  ledger.note(769, 16, 4);
  EXPECT_FALSE(ledger.firstBeyondReply(block)) << "a whole reply came after the short one";
  // Three bytes cannot hold the 32-bit value. 769 is covered by now, so 258 is the item named.
  ledger.note(258, 3, 1);
  EXPECT_EQ(ledger.firstBeyondReply(block), std::optional<int>(258)) << "the first item beyond its reply";
  // Delivered says that a reply came, not that it was long enough: 258 counts as delivered with 3
  // bytes of 4.
  EXPECT_TRUE(ledger.delivered(258));
  EXPECT_FALSE(ledger.delivered(999));
  // A block that cannot be read is the writer's to refuse.
  EXPECT_FALSE(ledger.firstBeyondReply(std::vector<uint8_t>{12, 0, 0}));
}
