/*
 * Builds configuration blocks with the writer and checks them first against fixed byte offsets,
 * then by reading them back. A block is a 12-byte header, one 8-byte head per item and then the
 * payloads in the order the items were added. The limits follow from the 16-bit head fields, and
 * an item that breaks them costs the whole block.
 */
#include <gtest/gtest.h>

#include "TestBytes.h"
#include "device/ConfigBlockReader.h"
#include "configure/records/ConfigBlockWriter.h"

using namespace configure;
using device::ConfigBlockReader;

TEST(ConfigBlockWriter, ScalarAndPerChannelItemMakeTheDocumentedBlock) {
  std::vector<uint8_t> names(4 * 36);
  for (size_t i = 0; i < names.size(); ++i) names[i] = static_cast<uint8_t>(i);
  ConfigBlockWriter writer;
  writer.addU32(0x100, 0xA1B2C3D4);
  writer.addRecords(0x200, 4, 36, names);
  const auto block = writer.build();
  ASSERT_TRUE(block);
  // 12 header bytes, two heads of 8, a 4-byte scalar and 4 * 36 = 144 record bytes make 176.
  ASSERT_EQ(block->size(), 176u);
  const auto& b = *block;
  EXPECT_EQ(TestBytes::get32(b, 0), 12u);
  EXPECT_EQ(TestBytes::get32(b, 4), 2u);
  EXPECT_EQ(TestBytes::get32(b, 8), 3u);
  // Each head holds id, element count, total length and element length, in that order, as 16-bit
  // values.
  const uint32_t heads[2][4] = {{0x100, 1, 4, 4}, {0x200, 4, 144, 36}};
  for (int i = 0; i < 2; ++i) {
    for (int f = 0; f < 4; ++f) EXPECT_EQ(TestBytes::get16(b, 12 + 8 * i + 2 * f), heads[i][f]) << i << f;
  }
  EXPECT_EQ(TestBytes::get32(b, 28), 0xA1B2C3D4u);
  // Payloads start at 28, after the heads, so the records follow the scalar at 32. Since names[i]
  // is i, record r begins with 36 * r.
  for (int r = 0; r < 4; ++r) EXPECT_EQ(b[32 + 36 * r], 36 * r) << r;
}

// Count and total length are each limited to 65,535: 48 * 1344 = 64,512 fits and 49 * 1344 =
// 65,856 does not. 65,536 elements of length 0 fail on the count alone.
TEST(ConfigBlockWriter, ItemsThatDoNotFitTheSixteenBitFieldsSpoilTheBlock) {
  struct Case {
    const char* name;
    int id;
    size_t count, element;
    bool ok;
  };
  const Case cases[] = {
      {"48 schedules fit", 1281, 48, 1344, true},
      {"49 schedules are too long", 1281, 49, 1344, false},
      {"65,535 bytes fit", 7, 65535, 1, true},
      {"65,536 elements", 7, 65536, 0, false},
      {"65,536 bytes", 7, 1, 65536, false},
      {"id beyond 16 bits", 0x10000, 1, 4, false},
      {"negative id", -1, 1, 4, false},
      {"element count 0", 7, 0, 0, true},
  };
  for (const auto& c : cases) {
    // The payload has exactly the announced size, so a refusal can come only from the fields.
    std::vector<uint8_t> payload(c.count * c.element);
    ConfigBlockWriter writer;
    // A good item comes first, to show that a later bad one still leaves no block.
    writer.addU32(1, 5);
    writer.addRecords(c.id, c.count, c.element, payload);
    EXPECT_EQ(writer.build().has_value(), c.ok) << c.name;
    EXPECT_EQ(writer.refused(), !c.ok) << c.name;
  }
}

TEST(ConfigBlockWriter, PayloadOfTheWrongSizeOrNoItemGivesNothing) {
  std::vector<uint8_t> payload(10);
  ConfigBlockWriter wrong;
  // Three elements of 4 bytes need 12, and the payload has 10.
  wrong.addRecords(9, 3, 4, payload);
  EXPECT_FALSE(wrong.build());
  EXPECT_FALSE(ConfigBlockWriter().build());
}

TEST(ConfigBlockReader, ReadsWhatTheWriterWrote) {
  const std::vector<uint8_t> a = {1, 2, 3, 4};
  const std::vector<uint8_t> b = {9, 8, 7, 6, 5, 4};
  ConfigBlockWriter writer;
  writer.addScalar(258, a);
  writer.addRecords(0, 0, 0, {});
  writer.addRecords(259, 3, 2, b);
  const auto block = writer.build();
  ASSERT_TRUE(block);
  const ConfigBlockReader reader(*block);
  EXPECT_TRUE(reader.complete());
  EXPECT_EQ(reader.headLength(), 12u);
  EXPECT_EQ(reader.constant(), 3u);
  ASSERT_EQ(reader.items().size(), 3u);
  EXPECT_EQ(reader.items()[0].itemId, 258);
  EXPECT_TRUE(std::equal(a.begin(), a.end(), reader.items()[0].payload.begin()));
  // An empty item points at the next item's payload.
  EXPECT_EQ(reader.items()[1].payload.size(), 0u);
  // Both begin at byte 40: 12 header bytes, 3 * 8 bytes of heads and the first item's 4 bytes come
  // before them.
  EXPECT_EQ(reader.items()[1].payload.data(), reader.items()[2].payload.data());
  EXPECT_EQ(reader.items()[2].elementCount, 3);
  EXPECT_EQ(reader.items()[2].elementLength, 2);
  ASSERT_NE(reader.find(259), nullptr);
  EXPECT_EQ(reader.find(300), nullptr);
}
