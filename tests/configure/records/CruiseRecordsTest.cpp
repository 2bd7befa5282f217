// The cruise editor's rows, the working copy of a channel's cruises and the
// cruise preview record, without widgets.
#include <gtest/gtest.h>

#include <algorithm>

#include "TestBytes.h"
#include "configure/records/CruiseEditorRows.h"
#include "configure/records/CruisePreviewRecord.h"
#include "configure/records/CruiseWorkingList.h"
#include "configure/records/PtzLists.h"

using namespace configure;
using Row = CruiseEditorRows::Row;

namespace {
constexpr int kNone = CruiseEditorRows::kNoPreset;

// The arguments run preset, speed, dwell, while a Row runs preset, dwell, speed. Row {2, 5, 1}
// therefore matches point(2, 1, 5).
device::PresetAtom point(int preset, int speed, int dwell) {
  device::PresetAtom p;
  p.setM_iPresetIndex(preset);
  p.setM_iWellSpeed(speed);
  p.setM_iWellTime(dwell);
  return p;
}

// The point count has to be taken before the vector is moved into the atom, since a moved-from
// vector no longer has a dependable size.
device::CruiseAtom cruise(int channel, int number, const std::string& name, std::vector<device::PresetAtom> points) {
  device::CruiseAtom c;
  c.setM_iCruiseInChannel(channel);
  c.setM_iCruiseIndex(number);
  c.setM_strCrusieName(name);
  c.setM_iPrsetsNumInCrusie(static_cast<int>(points.size()));
  c.setM_PresetArray(std::move(points));
  return c;
}

// A frame's cruise list as the device reported it: channel, name per entry,
// in reading order (the channels interleaved).
// One cruise item per channel, in the order the channels first appear; each
// cruise of one point.
PtzLists listsOf(const std::vector<std::pair<int, std::string>>& entries) {
  std::vector<int> channels;
  for (const auto& entry : entries) {
    if (std::find(channels.begin(), channels.end(), entry.first) == channels.end()) channels.push_back(entry.first);
  }
  PtzLists lists;
  for (int channel : channels) {
    std::vector<std::string> names;
    for (const auto& [c, name] : entries) {
      if (c == channel) names.push_back(name);
    }
    const auto k = static_cast<uint32_t>(names.size());
    TestBytes heads;
    TestBytes points;
    for (uint32_t i = 0; i < k; ++i) {
      // A head is 48 bytes (4 + 4 + 36 + 4) and ends in the offset of its points, counted from the
      // start of the item. With two cruises the heads fill 96 bytes, so the points lie at 96 and
      // 100.
      heads.u32(7).u32(1).text(names[i], 36).u32(48 * k + 4 * i);
      points.u8(1).u8(2).u16(10);
    }
    heads.b.insert(heads.b.end(), points.b.begin(), points.b.end());
    // Each call adds one channel's cruises to the same lists, so interleaved entries end up
    // grouped by channel: 0:a, 1:p, 0:b is stored as 0:a, 0:b, 1:p.
    lists.readCruises(channel, heads.b, static_cast<int>(k));
  }
  return lists;
}

// Channel and name are joined so that one comparison covers the order, the owner and the name of
// every cruise.
std::vector<std::string> namesOf(const PtzLists& lists) {
  std::vector<std::string> names;
  for (const auto& c : lists.m_PtzCruiseArray()) names.push_back(std::to_string(c.m_iCruiseInChannel()) + ":" + c.m_strCrusieName());
  return names;
}
}  // namespace

TEST(CruiseEditorRows, RowCountFollowsTheDeviceUpToThirtyTwo) {
  const struct {
    uint32_t max;
    // The largest 32-bit value shows that the limit is applied while the number is still unsigned;
    // read as an int it would be -1 and not 32.
    int rows;
  } cases[] = {{0, 0}, {1, 1}, {16, 16}, {32, 32}, {33, 32}, {100, 32}, {0xFFFFFFFFu, 32}};
  for (const auto& c : cases) EXPECT_EQ(CruiseEditorRows::rowCount(c.max), c.rows) << c.max;
}

TEST(CruiseEditorRows, TheListsOfferTheDwellTimesAndSpeeds) {
  EXPECT_EQ(CruiseEditorRows::dwellChoices(), (std::vector<int>{5, 10, 15, 20, 30, 60}));
  EXPECT_EQ(CruiseEditorRows::speedChoices(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST(CruiseEditorRows, ARowWithoutPresetAddsNoPointAndTheOthersCloseUp) {
  const struct {
    const char* what;
    std::vector<Row> rows;
    std::vector<device::PresetAtom> points;
  } cases[] = {
      {"preset 2, none, preset 5", {{2, 5, 1}, {kNone, 10, 3}, {5, 60, 8}}, {point(2, 1, 5), point(5, 8, 60)}},
      {"all none", {{kNone, 5, 1}, {kNone, 5, 1}}, {}},
      {"no rows", {}, {}},
      {"none first", {{kNone, 5, 1}, {300, 15, 4}}, {point(300, 4, 15)}},
  };
  for (const auto& c : cases) {
    // The count must follow the points that remain and not the rows: three rows with one on none
    // give two points and a count of 2.
    const device::CruiseAtom built = CruiseEditorRows::build(3, "tour", c.rows, 4);
    EXPECT_EQ(built.m_PresetArray(), c.points) << c.what;
    EXPECT_EQ(built.m_iPrsetsNumInCrusie(), static_cast<int>(c.points.size())) << c.what;
    EXPECT_EQ(built.m_iCruiseInChannel(), 3) << c.what;
    EXPECT_EQ(built.m_iCruiseIndex(), 4) << c.what;
    EXPECT_EQ(built.m_strCrusieName(), "tour") << c.what;
  }
  EXPECT_EQ(CruiseEditorRows::build(0, "", {}, 0).m_strCrusieName(), "") << "an empty name is accepted";
}

TEST(CruiseEditorRows, StartingRowsTakeTheCruisesPointsTheListsOffer) {
  const std::vector<int> presets{2, 3, 5};
  const device::CruiseAtom listed =
      cruise(1, 0, "x", {point(3, 4, 10), point(5, 1, 7), point(9, 2, 60), point(2, 0, 30), point(2, 9, 5)});
  // Each field is matched on its own, so one value missing from its list resets that field alone
  // and leaves the other two as the cruise has them.
  const std::vector<Row> rows = CruiseEditorRows::startingRows(6, &listed, presets);
  const std::vector<Row> expected{
      {3, 10, 4},       // taken whole
      {5, 5, 1},        // 7 s is not offered: the dwell list stays on 5
      {kNone, 60, 2},   // preset 9 is not the channel's: the preset list stays on none
      {2, 30, 1},       // speed 0 is not offered
      {2, 5, 1},        // speed 9 is not offered
      {kNone, 5, 1},    // the cruise has no sixth point
  };
  EXPECT_EQ(rows, expected);
  // Without a cruise, all rows keep their defaults, which is how an editor for a new cruise
  // begins.
  EXPECT_EQ(CruiseEditorRows::startingRows(3, nullptr, presets), std::vector<Row>(3));
  EXPECT_TRUE(CruiseEditorRows::startingRows(0, &listed, presets).empty());
  EXPECT_EQ(CruiseEditorRows::startingRows(2, &listed, presets).size(), 2u) << "points beyond the rows are not shown";
  // A listed dwell of 7 s is saved as 5 s.
  const device::CruiseAtom saved = CruiseEditorRows::build(1, "x", rows, 0);
  // Index 1 is still the second row, because the first row has a preset. From the third row on the
  // indexes shift, as that row is on none and adds no point.
  EXPECT_EQ(saved.m_PresetArray()[1].m_iWellTime(), 5);
}

// The arguments are the modify flag, the selected row and the count. A new cruise ignores the row,
// so -1 does no harm there, and a modified one ignores the count.
TEST(CruiseEditorRows, ANewCruiseIsNumberedByTheFramesCountAModifiedOneByItsRow) {
  EXPECT_EQ(CruiseEditorRows::cruiseNumber(false, -1, 2), 2);
  EXPECT_EQ(CruiseEditorRows::cruiseNumber(false, -1, 0), 0);
  EXPECT_EQ(CruiseEditorRows::cruiseNumber(true, 1, 2), 1);
}

TEST(CruisePreviewRecord, ChannelOneCruiseTwoIsTwentyBytes) {
  const auto c = cruise(1, 2, "name is not sent", {point(3, 4, 10), point(5, 1, 60)});
  // Three little-endian 32-bit words give the channel, the cruise number and the point count. Each
  // point then takes four bytes: preset, speed and a 16-bit dwell, so 60 is sent as 3C 00. Two
  // points make 12 + 2 * 4 = 20 bytes.
  const std::vector<uint8_t> expected{0x01, 0x00, 0x00, 0x00, 0x02, 0x00, 0x00, 0x00, 0x02, 0x00,
                                      0x00, 0x00, 0x03, 0x04, 0x0A, 0x00, 0x05, 0x01, 0x3C, 0x00};
  EXPECT_EQ(CruisePreviewRecord::encode(1, c), expected);
}

TEST(CruisePreviewRecord, LowBytesOfWideValuesAndNoPoints) {
  const struct {
    const char* what;
    int channel;
    device::CruiseAtom cruise;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"no points", 31, cruise(31, 0, "", {}), TestBytes().u32(31).u32(0).u32(0).b},
      {"preset 300, speed 257, dwell 70000",
       0,
       cruise(0, 5, "", {point(300, 257, 70000)}),
       TestBytes().u32(0).u32(5).u32(1).u8(44).u8(1).u16(70000 & 0xFFFF).b},
  };
  for (const auto& c : cases) {
    const auto bytes = CruisePreviewRecord::encode(c.channel, c.cruise);
    EXPECT_EQ(bytes, c.bytes) << c.what;
    EXPECT_EQ(bytes.size(), 12 + 4 * c.cruise.m_PresetArray().size()) << c.what;
  }
}

TEST(CruiseWorkingList, EditsStayOnTheCopyUntilSaved) {
  PtzLists lists = listsOf({{0, "a"}, {1, "p"}, {0, "b"}, {2, "z"}, {0, "c"}, {1, "q"}});
  // A full copy taken before any edit, used both to show that the frame's list stays untouched and
  // to compare a kept cruise afterwards.
  const PtzLists before = lists;
  CruiseWorkingList work;
  work.open(0, lists);
  ASSERT_EQ(work.count(), 3);
  EXPECT_EQ(work.nameAt(1), "b");
  work.append(cruise(0, 3, "d", {point(1, 1, 5)}));
  EXPECT_TRUE(work.replace(0, cruise(0, 0, "A", {})));
  EXPECT_TRUE(work.remove(1));
  // Positions refer to the working copy as it stands. After one append and one remove it holds A,
  // c and d, so 3 is just past the end and is refused.
  EXPECT_FALSE(work.remove(3));
  EXPECT_FALSE(work.replace(-1, cruise(0, 0, "?", {})));
  EXPECT_EQ(work.nameAt(7), "");
  // Nothing reached the frame's list (a Cancel leaves it so).
  EXPECT_EQ(namesOf(lists), namesOf(before));
  EXPECT_EQ(lists.m_PtzCruiseArray(), before.m_PtzCruiseArray());

  // Saving takes the channel's old cruises out and puts the working ones at the end. Other
  // channels keep their order, and channel 0 moves from the front to the back.
  work.saveInto(lists);
  EXPECT_EQ(namesOf(lists), (std::vector<std::string>{"1:p", "1:q", "2:z", "0:A", "0:c", "0:d"}));
  EXPECT_EQ(lists.m_PtzCruiseArray()[4], before.m_PtzCruiseArray()[2]) << "an untouched cruise is kept whole";
}

TEST(CruiseWorkingList, SavingAnEmptiedChannelRemovesItsCruises) {
  PtzLists lists = listsOf({{1, "p"}, {3, "x"}, {1, "q"}});
  CruiseWorkingList work;
  work.open(1, lists);
  // The body stays empty because remove does the work and returns false once no cruise is left,
  // which ends the loop.
  while (work.remove(0)) {
  }
  work.saveInto(lists);
  EXPECT_EQ(namesOf(lists), (std::vector<std::string>{"3:x"}));
  CruiseWorkingList none;
  // Opening a channel without cruises gives an empty copy, and saving that copy must leave the
  // other channels' cruises alone.
  none.open(5, lists);
  EXPECT_EQ(none.count(), 0);
  none.saveInto(lists);
  EXPECT_EQ(namesOf(lists), (std::vector<std::string>{"3:x"}));
}

TEST(CruiseWorkingList, AddStopsAtTheDevicesMostCruisesPerChannel) {
  PtzLists lists = listsOf({{0, "a"}, {0, "b"}, {0, "c"}, {0, "d"}});
  CruiseWorkingList work;
  work.open(0, lists);
  const struct {
    uint32_t max;
    bool canAdd;
  } cases[] = {{0, false}, {3, false}, {4, false}, {5, true}, {0xFFFFFFFFu, true}};
  // Room exists only while the count is below the maximum: with four cruises, 4 refuses and 5
  // allows. The largest value also needs an unsigned comparison, since as -1 it would refuse.
  for (const auto& c : cases) EXPECT_EQ(work.canAdd(c.max), c.canAdd) << c.max;
  work.remove(2);
  EXPECT_TRUE(work.canAdd(4)) << "after a Delete there is room again";
  CruiseWorkingList empty;
  EXPECT_FALSE(empty.canAdd(0)) << "a device allowing none refuses every new cruise";
}
