/*
 * Feeds hand-built channel payloads to PtzLists and checks what it keeps from whole, short and
 * overlapping data. Presets are 40-byte records; cruises are 48-byte heads whose points, 4 bytes
 * each, are found through an offset counted from the start of the payload. Readings land in flat
 * arrays shared by the channels, with per-channel views onto them. Beside the records, each
 * reading leaves a whole or not whole mark for its channel and kind, and firstNotReadWhole later
 * holds a save block against those marks.
 */
#include <gtest/gtest.h>

#include "PtzTestRecords.h"
#include "configure/records/ConfigBlockWriter.h"
#include "configure/records/PtzLists.h"

using namespace configure;

TEST(PtzLists, PresetsCountWholeRecords) {
  TestBytes b;
  preset(b, 3, 1, "gate");
  // A 36-byte name fills its field and leaves no room for a closing zero, so the reader has to
  // stop at the field's end.
  preset(b, 9, 0, std::string(36, 'n'));
  // The two presets take 80 bytes and the 20 zeros are half a record: 100 / 40 gives 2, and the
  // rest is dropped.
  b.zeros(20);
  ASSERT_EQ(b.size(), 100u);
  PtzLists lists;
  lists.readPresets(2, b.b, 2);
  ASSERT_EQ(lists.m_PtzPointArray().size(), 2u);
  const auto& first = lists.m_PtzPointArray()[0];
  EXPECT_EQ(first.m_iPresetInChannel(), 2);
  EXPECT_EQ(first.m_iPresetIndex(), 3);
  EXPECT_TRUE(first.m_bPresetEnable());
  EXPECT_EQ(first.m_strPresetName(), "gate");
  EXPECT_EQ(lists.m_PtzPointArray()[1].m_strPresetName(), std::string(36, 'n'));
  EXPECT_FALSE(lists.m_PtzPointArray()[1].m_bPresetEnable());
  EXPECT_EQ(lists.GetChannelPresetAtomArray(2).size(), 2u);
  // The channel's view holds the addresses of the array's own elements, so an edit made through it
  // reaches the lists.
  EXPECT_EQ(lists.GetChannelPresetAtomArray(2)[0], &lists.m_PtzPointArray()[0]);
  EXPECT_TRUE(lists.GetChannelPresetAtomArray(1).empty());
  // 39 bytes hold no whole record: channel 1 gains nothing, and channel 2's two presets stay.
  lists.readPresets(1, std::vector<uint8_t>(39, 1), 1);
  EXPECT_EQ(lists.m_PtzPointArray().size(), 2u);
}

// A preset item is whole when its bytes are whole records; its count is not
// read, as the records are counted in the bytes.
TEST(PtzLists, PresetItemsReadWhole) {
  // The payload is `records` whole presets followed by extraBytes zeros, while count is what the
  // reply claims. Only a remainder after the last 40-byte record makes the reading not whole: 2 *
  // 40 + 20 bytes leave 20 over, whereas a claim of 3 over 80 bytes leaves none.
  struct Case {
    const char* name;
    size_t records;
    size_t extraBytes;
    int count;
    bool whole;
  };
  const Case cases[] = {
      {"two records", 2, 0, 2, true},
      {"fewer claimed than held", 2, 0, 1, true},
      {"no presets", 0, 0, 0, true},
      {"more claimed than held", 2, 0, 3, true},
      {"nine claimed in two bytes", 0, 2, 9, false},
      {"a record cut short behind whole ones", 2, 20, 2, false},
      {"the last record one byte short", 1, 39, 2, false},
      {"a negative count", 1, 0, -1, true},
  };
  for (const Case& c : cases) {
    TestBytes b;
    for (size_t k = 0; k < c.records; ++k) preset(b, static_cast<uint16_t>(k), 1, "p");
    b.zeros(c.extraBytes);
    PtzLists lists;
    // A channel that was never read is not whole, unlike one read with an empty payload, which
    // truly has no presets.
    EXPECT_FALSE(lists.presetsReadWhole(3)) << "never read";
    lists.readPresets(3, b.b, c.count);
    EXPECT_EQ(lists.m_PtzPointArray().size(), c.records) << c.name;
    EXPECT_EQ(lists.presetsReadWhole(3), c.whole) << c.name;
    // The marks of presets and cruises are separate, so reading one kind does not vouch for the
    // other.
    EXPECT_FALSE(lists.cruisesReadWhole(3)) << c.name;
    // Each reading replaces the channel's list: the latest one counts.
    lists.readPresets(3, {}, 0);
    EXPECT_TRUE(lists.presetsReadWhole(3)) << c.name;
    EXPECT_TRUE(lists.m_PtzPointArray().empty()) << c.name;
    // A claim of 0 does not excuse the 39 bytes that came: they form no whole record, so the
    // earlier whole mark is withdrawn.
    lists.readPresets(3, std::vector<uint8_t>(39, 1), 0);
    EXPECT_FALSE(lists.presetsReadWhole(3)) << c.name;
    // Clearing forgets the readings along with the records, which puts the channel back to never
    // read.
    lists.clear();
    EXPECT_FALSE(lists.presetsReadWhole(3)) << c.name;
  }
}

// The items carry no records, and the element size 40 serves cruise ids too, since the check under
// test goes by the ids.
std::vector<uint8_t> ptzItemsBlock(const std::vector<int>& ids) {
  ConfigBlockWriter writer;
  for (int id : ids) writer.addRecords(id, 0, 40, {});
  return writer.build().value_or(std::vector<uint8_t>{});
}

// A save block's preset and cruise items are held against the readings
// of their channels; other ids are not the lists' to judge.
TEST(PtzLists, FirstItemOfABlockNotReadWhole) {
  TestBytes whole;
  preset(whole, 1, 1, "p");
  TestBytes cut = whole;
  cut.zeros(3);
  // Channel 0 is whole in both kinds. Channel 1 has 43 bytes of presets, 3 too many, but whole
  // cruises. Channel 2's cruises are one byte short of a head and its presets were never read;
  // channel 3 was not read at all.
  PtzLists lists;
  lists.readPresets(0, whole.b, 1);
  lists.readCruises(0, {}, 0);
  lists.readPresets(1, cut.b, 1);
  lists.readCruises(1, {}, 0);
  lists.readCruises(2, std::vector<uint8_t>(47, 0), 1);
  // Preset items are 0xF800 plus the channel and cruise items 0xF840 plus the channel, so 0xF842
  // asks about channel 2's cruises. With four channels, 0xF804 and 0xF844 lie outside the range
  // and pass, as 515 does.
  const struct {
    std::vector<int> ids;
    std::optional<int> first;
  } cases[] = {
      {{0xF800, 0xF840, 0xF841}, std::nullopt},
      {{0xF800, 0xF801, 0xF840}, 0xF801},
      {{0xF840, 0xF842}, 0xF842},
      {{0xF802}, 0xF802},
      {{0xF843}, 0xF843},
      {{515, 0xF804, 0xF844}, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(lists.firstNotReadWhole(ptzItemsBlock(c.ids), 4), c.first) << ::testing::PrintToString(c.ids);
  }
  EXPECT_EQ(lists.firstNotReadWhole({}, 4), std::nullopt);
}

TEST(PtzLists, CruisesWithTheirPoints) {
  TestBytes b;
  // Two heads take 96 bytes, so offset 96 is the first byte behind them. The second cruise has no
  // points, and its offset 0 does no harm.
  cruiseHead(b, 1, 3, "round", 96);
  cruiseHead(b, 2, 0, "empty", 0);
  // Each point is a preset byte, a speed byte and a 16-bit time. 300 needs both time bytes, and
  // 0xFFFF must not turn negative.
  b.u8(5).u8(2).u16(10).u8(6).u8(3).u16(300).u8(7).u8(4).u16(0xFFFF);
  PtzLists lists;
  lists.readCruises(1, b.b, 2);
  EXPECT_TRUE(lists.cruisesReadWhole(1));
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
  EXPECT_FALSE(lists.cruisesReadWhole(1));
}

// A channel's presets and cruises come from one reading: another reading of
// its item replaces them, and the other channels keep theirs.
TEST(PtzLists, AReadingReplacesTheChannelsList) {
  TestBytes two;
  cruiseHead(two, 1, 0, "first", 0);
  cruiseHead(two, 2, 0, "second", 0);
  TestBytes one;
  cruiseHead(one, 7, 0, "factory", 0);
  TestBytes presets;
  preset(presets, 1, 1, "a");
  preset(presets, 2, 1, "b");
  PtzLists lists;
  lists.readCruises(0, two.b, 2);
  lists.readCruises(1, one.b, 1);
  lists.readPresets(0, presets.b, 2);
  lists.readCruises(0, one.b, 1);
  // The first 40 bytes are preset "a" alone, so "b" must be gone after this reading.
  lists.readPresets(0, std::vector<uint8_t>(presets.b.begin(), presets.b.begin() + 40), 1);
  ASSERT_EQ(lists.GetChannelCruiseAtomArray(0).size(), 1u);
  EXPECT_EQ(lists.GetChannelCruiseAtomArray(0)[0]->m_strCrusieName(), "factory");
  EXPECT_EQ(lists.GetChannelCruiseAtomArray(1).size(), 1u);
  ASSERT_EQ(lists.GetChannelPresetAtomArray(0).size(), 1u);
  EXPECT_EQ(lists.GetChannelPresetAtomArray(0)[0]->m_strPresetName(), "a");
  EXPECT_TRUE(lists.cruisesReadWhole(0));
}

TEST(PtzLists, DamagedCruiseItemsStayInsideThePayload) {
  struct Case {
    const char* name;
    std::vector<uint8_t> payload;
    int count;
    size_t cruises;
    size_t pointsOfFirst;
    bool whole;
  };
  // Builds a payload of one 48-byte head; whatever a case appends starts at offset 48.
  auto one = [](uint32_t points, uint32_t at) {
    TestBytes b;
    cruiseHead(b, 1, points, "c", at);
    return b;
  };
  // Points are limited by the bytes behind the heads: 56 bytes with offset 48 hold (56 - 48) / 4 =
  // 2 points, whatever is claimed. Offset 40 lies inside the head and yields none. Offset
  // 0xFFFFFFFE plus 20 bytes would wrap to 18 in 32 bits and seem to fit. A count of 0 is a whole,
  // empty reading even over 48 bytes, but a negative one is not whole.
  const Case cases[] = {
      {"1,000 cruises claimed in 48 bytes", one(0, 0).b, 1000, 1, 0, false},
      {"element count 0", one(0, 0).b, 0, 0, 0, true},
      {"negative count", one(0, 0).b, -5, 0, 0, false},
      {"head cut short", std::vector<uint8_t>(47, 1), 1, 0, 0, false},
      {"points past the payload", one(5, 4000).u32(1).b, 1, 1, 0, false},
      {"offset near 2^32", one(5, 0xFFFFFFFE).u32(1).b, 1, 1, 0, false},
      {"more points claimed than held", one(1000000, 48).u32(1).u32(2).b, 1, 1, 2, false},
      {"points inside the heads", one(2, 40).b, 1, 1, 0, false},
      {"a run from the cruise's own head", one(200, 0).u32(1).u32(2).b, 1, 1, 0, false},
      {"a point cut short", one(2, 48).u32(1).u16(2).b, 1, 1, 1, false},
      {"no points, wherever the offset points", one(0, 4000).b, 1, 1, 0, true},
      {"points that fill the payload", one(2, 48).u32(1).u32(2).b, 1, 1, 2, true},
  };
  for (const auto& c : cases) {
    PtzLists lists;
    lists.readCruises(0, c.payload, c.count);
    ASSERT_EQ(lists.m_PtzCruiseArray().size(), c.cruises) << c.name;
    EXPECT_EQ(lists.cruisesReadWhole(0), c.whole) << c.name;
    if (c.cruises) {
      EXPECT_EQ(lists.m_PtzCruiseArray()[0].m_PresetArray().size(), c.pointsOfFirst) << c.name;
      // The cruise's own count follows the points really read, not the number its head claimed.
      EXPECT_EQ(lists.m_PtzCruiseArray()[0].m_iPrsetsNumInCrusie(), static_cast<int>(c.pointsOfFirst)) << c.name;
    }
  }
}

// Every head of a full-length item claims 2^32 - 1 points at offset 0: the
// heads are no points, and no cruise may read them.
TEST(PtzLists, AFullItemOfHeadsClaimingEveryPointYieldsNoPoints) {
  TestBytes b;
  // 1365 heads of 48 bytes make 65,520, the most that fit into 65,535. Taken as points, those
  // bytes would give each cruise 16,380 of them, or over 89 million for the four channels
  // together.
  for (uint32_t i = 0; i < 1365; ++i) cruiseHead(b, i, 0xFFFFFFFFu, "c", 0);
  ASSERT_EQ(b.size(), 65520u);
  PtzLists lists;
  for (int channel = 0; channel < 4; ++channel) lists.readCruises(channel, b.b, 1365);
  ASSERT_EQ(lists.m_PtzCruiseArray().size(), 4u * 1365);
  size_t points = 0;
  for (const auto& c : lists.m_PtzCruiseArray()) points += c.m_PresetArray().size();
  EXPECT_EQ(points, 0u);
  // The same heads pointing behind themselves share the points there.
  TestBytes behind;
  // Ten heads end at byte 480, where each of them points. The first takes the 100 points and
  // leaves none, so the total is bounded by the payload and not multiplied by the heads.
  for (uint32_t i = 0; i < 10; ++i) cruiseHead(behind, i, 0xFFFFFFFFu, "c", 480);
  for (int p = 0; p < 100; ++p) behind.u8(1).u8(2).u16(5);
  PtzLists shared;
  shared.readCruises(0, behind.b, 10);
  points = 0;
  for (const auto& c : shared.m_PtzCruiseArray()) points += c.m_PresetArray().size();
  EXPECT_EQ(points, 100u);
  EXPECT_EQ(shared.m_PtzCruiseArray()[0].m_PresetArray().size(), 100u);
}

TEST(PtzLists, OverlappingPointRunsGiveEachByteToOneCruise) {
  // A cruise expected to be empty has -1 as firstPreset, which is not compared. A reading is whole
  // here only if each cruise got all the points it claimed.
  struct Case {
    const char* name;
    std::vector<std::pair<uint32_t, uint32_t>> runs;  // offset behind the heads, claimed points
    size_t pointsHeld;
    std::vector<size_t> expected;
    std::vector<int> firstPreset;
    bool whole;
  };
  // The heads, then points numbered 0, 1, 2 ... in their preset byte.
  const Case cases[] = {
      {"two cruises on one run", {{0, 3}, {0, 3}}, 3, {3, 0}, {0, -1}, false},
      {"the second starts inside the first", {{0, 3}, {4, 3}}, 6, {3, 0}, {0, -1}, false},
      {"the second runs into the first", {{8, 2}, {0, 4}}, 4, {2, 2}, {2, 0}, false},
      {"runs stored in reverse order", {{12, 2}, {0, 3}}, 5, {2, 3}, {3, 0}, true},
      {"back to back", {{0, 2}, {8, 2}}, 4, {2, 2}, {0, 2}, true},
      {"a run between two earlier ones", {{0, 1}, {12, 1}, {4, 9}}, 4, {1, 1, 2}, {0, 3, 1}, false},
      {"an offset wrapping round into the heads", {{0, 2}, {0xFFFFFFF0u, 2}}, 2, {2, 0}, {0, -1}, false},
  };
  for (const auto& c : cases) {
    TestBytes b;
    const uint32_t heads = 48 * static_cast<uint32_t>(c.runs.size());
    for (size_t i = 0; i < c.runs.size(); ++i) {
      cruiseHead(b, static_cast<uint32_t>(i), c.runs[i].second, "c", heads + c.runs[i].first);
    }
    // The preset byte holds the point's place, so the first preset of a cruise shows where its run
    // began.
    for (size_t p = 0; p < c.pointsHeld; ++p) b.u8(static_cast<uint8_t>(p)).u8(1).u16(5);
    PtzLists lists;
    lists.readCruises(0, b.b, static_cast<int>(c.runs.size()));
    ASSERT_EQ(lists.m_PtzCruiseArray().size(), c.runs.size()) << c.name;
    EXPECT_EQ(lists.cruisesReadWhole(0), c.whole) << c.name;
    for (size_t i = 0; i < c.runs.size(); ++i) {
      const auto& cruise = lists.m_PtzCruiseArray()[i];
      EXPECT_EQ(cruise.m_PresetArray().size(), c.expected[i]) << c.name << " cruise " << i;
      EXPECT_EQ(cruise.m_iPrsetsNumInCrusie(), static_cast<int>(c.expected[i])) << c.name << " cruise " << i;
      if (!cruise.m_PresetArray().empty()) {
        EXPECT_EQ(cruise.m_PresetArray()[0].m_iPresetIndex(), c.firstPreset[i]) << c.name << " cruise " << i;
      }
    }
  }
}

TEST(PtzLists, NamesAreReadWithinTheirFieldAndInvalidTextReplaced) {
  TestBytes b;
  // 0xC3 opens a two-byte UTF-8 character, but 0x28 cannot continue it.
  preset(b, 1, 1, "\xc3\x28 ok");
  PtzLists lists;
  lists.readPresets(0, b.b, 1);
  ASSERT_EQ(lists.m_PtzPointArray().size(), 1u);
  const std::string& name = lists.m_PtzPointArray()[0].m_strPresetName();
  // These three bytes are U+FFFD, the replacement character, in UTF-8. The search leaves open how
  // many are put in; the valid text behind must survive.
  EXPECT_NE(name.find("\xef\xbf\xbd"), std::string::npos);
  EXPECT_NE(name.find(" ok"), std::string::npos);
}
