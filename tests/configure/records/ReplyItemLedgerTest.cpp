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
  writer.addRecords(item, count, size, std::vector<uint8_t>(count * size, 0x5A));
  return *writer.build();
}

}  // namespace

TEST(ReplyItemLedger, ASavedItemMayNotGoBeyondWhatItsReplyDelivered) {
  struct Case {
    const char* name;
    size_t replyLength;
    int replyCount;
    size_t savedCount;
    size_t recordSize;
    bool refused;
  };
  const Case cases[] = {
      {"the reply's four records back", 48, 4, 4, 12, false},
      {"fewer records than the reply held", 48, 4, 2, 12, false},
      {"a longer reply", 4000, 4, 4, 12, false},
      {"one byte short", 47, 4, 4, 12, true},
      {"one record of four", 12, 4, 4, 12, true},
      {"no bytes at all", 0, 1, 1, 4, true},
      {"a count beyond the bytes", 48, 8, 4, 12, true},
      {"a count of 0 over whole bytes", 48, 0, 4, 12, false},
      {"a negative count over whole bytes", 48, -1, 4, 12, false},
      {"the reply's 64 user slots", 8960, 64, 64, 140, false},
      {"64 slots claimed, ten sent", 1400, 64, 64, 140, true},
      {"ten slots sent whole, 64 saved", 1400, 10, 64, 140, true},
      {"an empty list claimed as such", 0, 0, 0, 68, false},
      {"receivers claimed, none sent", 0, 4, 0, 68, true},
  };
  for (const Case& c : cases) {
    ReplyItemLedger ledger;
    ledger.note(1025, c.replyLength, c.replyCount);
    const auto beyond = ledger.firstBeyondReply(blockOf(1025, c.savedCount, c.recordSize));
    EXPECT_EQ(beyond.has_value(), c.refused) << c.name;
    if (beyond) {
      EXPECT_EQ(*beyond, 1025) << c.name;
    }
  }
}

TEST(ReplyItemLedger, TheLatestReplyCountsAndItemsNoReplyDeliveredPass) {
  ReplyItemLedger ledger;
  ConfigBlockWriter writer;
  writer.addU32(258, 7);
  writer.addRecords(769, 4, 4, std::vector<uint8_t>(16, 1));
  writer.addU32(999, 1);  // never replied: not the ledger's to judge
  const std::vector<uint8_t> block = *writer.build();
  EXPECT_FALSE(ledger.firstBeyondReply(block)) << "nothing noted";
  ledger.note(258, 4, 1);
  ledger.note(769, 8, 4);
  EXPECT_EQ(ledger.firstBeyondReply(block), std::optional<int>(769));
  ledger.note(769, 16, 4);
  EXPECT_FALSE(ledger.firstBeyondReply(block)) << "a whole reply came after the short one";
  ledger.note(258, 3, 1);
  EXPECT_EQ(ledger.firstBeyondReply(block), std::optional<int>(258)) << "the first item beyond its reply";
  EXPECT_TRUE(ledger.delivered(258));
  EXPECT_FALSE(ledger.delivered(999));
  // A block that cannot be read is the writer's to refuse.
  EXPECT_FALSE(ledger.firstBeyondReply(std::vector<uint8_t>{12, 0, 0}));
}
