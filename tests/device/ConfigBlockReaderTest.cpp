// The configuration block reader over damaged blocks: it gives only items
// lying wholly inside the bytes.
#include <gtest/gtest.h>

#include "TestBytes.h"
#include "device/ConfigBlockReader.h"

using device::ConfigBlockReader;

TEST(ConfigBlockReader, StaysInsideDamagedBlocks) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    size_t items;
    bool complete;
  };
  // The lambda returns by value, so the bytes are copied out before the temporary that the chained
  // calls refer to is gone.
  auto head = [](uint32_t n) { return TestBytes().u32(12).u32(n).u32(3); };
  // All item heads come before the first payload. A first length of 900 therefore also hides the
  // second item, whose place depends on it. complete() needs each announced item and no byte left
  // over: a count of 0 passes, one spare byte does not.
  const Case cases[] = {
      {"empty", {}, 0, false},
      {"head cut", TestBytes().u32(12).u32(1).b, 0, false},
      {"count beyond the data", head(1000).u16(1).u16(1).u16(0).u16(0).b, 0, false},
      {"count near 2^32", head(0xFFFFFFFF).b, 0, false},
      {"first length past the end", head(2).u16(1).u16(1).u16(900).u16(900).u16(2).u16(1).u16(2).u16(2).u16(7).b,
       0, false},
      {"lengths past the packet keep the first", head(2).u16(1).u16(1).u16(2).u16(2).u16(2).u16(1).u16(9).u16(9)
                                                      .u16(7).u16(7).b,
       1, false},
      {"count 0", head(0).b, 0, true},
      {"trailing bytes", head(1).u16(1).u16(1).u16(1).u16(1).u8(5).u8(6).b, 1, false},
  };
  for (const auto& c : cases) {
    const ConfigBlockReader reader(c.bytes);
    EXPECT_EQ(reader.items().size(), c.items) << c.name;
    EXPECT_EQ(reader.complete(), c.complete) << c.name;
    for (const auto& item : reader.items()) {
      // Payloads point into the given bytes and are not copies, so those bytes must outlive the
      // reader.
      EXPECT_GE(item.payload.data(), c.bytes.data()) << c.name;
      EXPECT_LE(item.payload.data() + item.payload.size(), c.bytes.data() + c.bytes.size()) << c.name;
    }
  }
}
