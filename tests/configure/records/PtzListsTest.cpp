#include <gtest/gtest.h>

#include "PtzTestRecords.h"
#include "configure/records/PtzLists.h"

using namespace configure;

TEST(PtzLists, PresetsCountWholeRecords) {
  TestBytes b;
  preset(b, 3, 1, "gate");
  preset(b, 9, 0, std::string(36, 'n'));
  b.zeros(20);
  ASSERT_EQ(b.size(), 100u);
  PtzLists lists;
  lists.readPresets(2, b.b);
  ASSERT_EQ(lists.m_PtzPointArray().size(), 2u);
  const auto& first = lists.m_PtzPointArray()[0];
  EXPECT_EQ(first.m_iPresetInChannel(), 2);
  EXPECT_EQ(first.m_iPresetIndex(), 3);
  EXPECT_TRUE(first.m_bPresetEnable());
  EXPECT_EQ(first.m_strPresetName(), "gate");
  EXPECT_EQ(lists.m_PtzPointArray()[1].m_strPresetName(), std::string(36, 'n'));
  EXPECT_FALSE(lists.m_PtzPointArray()[1].m_bPresetEnable());
  EXPECT_EQ(lists.GetChannelPresetAtomArray(2).size(), 2u);
  EXPECT_EQ(lists.GetChannelPresetAtomArray(2)[0], &lists.m_PtzPointArray()[0]);
  EXPECT_TRUE(lists.GetChannelPresetAtomArray(1).empty());
  lists.readPresets(1, std::vector<uint8_t>(39, 1));
  EXPECT_EQ(lists.m_PtzPointArray().size(), 2u);
}

TEST(PtzLists, CruisesWithTheirPoints) {
  TestBytes b;
  cruiseHead(b, 1, 3, "round", 96);
  cruiseHead(b, 2, 0, "empty", 0);
  b.u8(5).u8(2).u16(10).u8(6).u8(3).u16(300).u8(7).u8(4).u16(0xFFFF);
  PtzLists lists;
  lists.readCruises(1, b.b, 2);
  ASSERT_EQ(lists.m_PtzCruiseArray().size(), 2u);
  const auto& c = lists.m_PtzCruiseArray()[0];
  EXPECT_EQ(c.m_iCruiseInChannel(), 1);
  EXPECT_EQ(c.m_iCruiseIndex(), 1);
  EXPECT_EQ(c.m_strCrusieName(), "round");
  ASSERT_EQ(c.m_PresetArray().size(), 3u);
  EXPECT_EQ(c.m_iPrsetsNumInCrusie(), 3);
  EXPECT_EQ(c.m_PresetArray()[1].m_iPresetIndex(), 6);
  EXPECT_EQ(c.m_PresetArray()[1].m_iWellSpeed(), 3);
  EXPECT_EQ(c.m_PresetArray()[1].m_iWellTime(), 300);
  EXPECT_EQ(c.m_PresetArray()[2].m_iWellTime(), 0xFFFF);
  EXPECT_TRUE(lists.m_PtzCruiseArray()[1].m_PresetArray().empty());
  EXPECT_EQ(lists.GetChannelCruiseAtomArray(1).size(), 2u);
  EXPECT_TRUE(lists.GetChannelCruiseAtomArray(0).empty());
  lists.clear();
  EXPECT_TRUE(lists.m_PtzCruiseArray().empty());
}

TEST(PtzLists, DamagedCruiseItemsStayInsideThePayload) {
  struct Case {
    const char* name;
    std::vector<uint8_t> payload;
    int count;
    size_t cruises;
    size_t pointsOfFirst;
  };
  auto one = [](uint32_t points, uint32_t at) {
    TestBytes b;
    cruiseHead(b, 1, points, "c", at);
    return b;
  };
  const Case cases[] = {
      {"1,000 cruises claimed in 48 bytes", one(0, 0).b, 1000, 1, 0},
      {"element count 0", one(0, 0).b, 0, 0, 0},
      {"negative count", one(0, 0).b, -5, 0, 0},
      {"head cut short", std::vector<uint8_t>(47, 1), 1, 0, 0},
      {"points past the payload", one(5, 4000).u32(1).b, 1, 1, 0},
      {"offset near 2^32", one(5, 0xFFFFFFFE).u32(1).b, 1, 1, 0},
      {"more points claimed than held", one(1000000, 48).u32(1).u32(2).b, 1, 1, 2},
      {"points inside the heads", one(2, 40).b, 1, 1, 2},
      {"a point cut short", one(2, 48).u32(1).u16(2).b, 1, 1, 1},
  };
  for (const auto& c : cases) {
    PtzLists lists;
    lists.readCruises(0, c.payload, c.count);
    ASSERT_EQ(lists.m_PtzCruiseArray().size(), c.cruises) << c.name;
    if (c.cruises) {
      EXPECT_EQ(lists.m_PtzCruiseArray()[0].m_PresetArray().size(), c.pointsOfFirst) << c.name;
      EXPECT_EQ(lists.m_PtzCruiseArray()[0].m_iPrsetsNumInCrusie(), static_cast<int>(c.pointsOfFirst)) << c.name;
    }
  }
}

TEST(PtzLists, NamesAreReadWithinTheirFieldAndInvalidTextReplaced) {
  TestBytes b;
  preset(b, 1, 1, "\xc3\x28 ok");
  PtzLists lists;
  lists.readPresets(0, b.b);
  ASSERT_EQ(lists.m_PtzPointArray().size(), 1u);
  const std::string& name = lists.m_PtzPointArray()[0].m_strPresetName();
  EXPECT_NE(name.find("\xef\xbf\xbd"), std::string::npos);
  EXPECT_NE(name.find(" ok"), std::string::npos);
}
