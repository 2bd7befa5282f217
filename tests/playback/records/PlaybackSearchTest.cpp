/*
 * Tests the time range of a search, the channels a user may search and the minutes a found record
 * marks on the day's scale. The range and cell cases set a time zone for each row, because both
 * convert between local clock times and epoch seconds, and some rows fall on daylight saving
 * changes. The channel cases depend on nothing but their arguments.
 */
#include <gtest/gtest.h>

#include <string>

#include "ScopedTimeZone.h"
#include "TestEnvironment.h"
#include "playback/records/PlaybackChannelRights.h"
#include "playback/records/PlaybackSearchRange.h"
#include "playback/records/TimeSpanCells.h"

using playback::PlaybackChannelRights;
using playback::PlaybackSearchRange;
using playback::TimeSpanCells;

namespace {

constexpr const char* kUtc = "UTC0";
// Five hours behind UTC in winter and four in summer, changing on the second Sunday of March and
// the first Sunday of November.
constexpr const char* kNewYork = "EST5EDT,M3.2.0,M11.1.0";

struct RangeCase {
  const char* zone;
  int year, month, day, hour, minute, second;
  int64_t begin, end;
};

TEST(PlaybackSearchRange, FromThePickedDayAndTimeToTheEndOfThatDay) {
  // The end is 23:59:59 of the same local day, not a fixed 86399 s after midnight: the spring day
  // has 23 hours, so 1710046800 + 82800 - 1 = 1710129599.
  const RangeCase cases[] = {
      {kUtc, 2024, 3, 5, 10, 30, 0, 1709634600, 1709683199},
      {kUtc, 2024, 3, 5, 0, 0, 0, 1709596800, 1709683199},
      {kNewYork, 2024, 3, 5, 10, 30, 0, 1709634600 + 5 * 3600, 1709683199 + 5 * 3600},
      // The spring change: 23:59:59 is summer time, the begin still winter time.
      {kNewYork, 2024, 3, 10, 1, 30, 0, 1710052200, 1710129599},
      // 02:30 does not exist that night: the clock shows 03:30 summer time.
      {kNewYork, 2024, 3, 10, 2, 30, 0, 1710055800, 1710129599},
      // The autumn change: the day has 25 hours.
      {kNewYork, 2024, 11, 3, 0, 0, 0, 1730606400, 1730696399},
      {kUtc, 1970, 1, 1, 0, 0, 0, 0, 86399},
  };
  for (const RangeCase& c : cases) {
    SCOPED_TRACE(std::string(c.zone) + " " + std::to_string(c.month) + "-" + std::to_string(c.day));
    // Has to be in place before FromPicked, which gets calendar fields but no zone.
    testenv::ScopedTimeZone zone(c.zone);
    const PlaybackSearchRange range = PlaybackSearchRange::FromPicked(c.year, c.month, c.day, c.hour, c.minute, c.second);
    EXPECT_EQ(range.begin, c.begin);
    EXPECT_EQ(range.end, c.end);
  }
}

TEST(PlaybackChannelRights, BoxesAndSearchMaskFollowThePlaybackRight) {
  struct Case {
    const char* name;
    bool deviceTab;
    int channel;
    uint32_t rights;
    uint64_t mask;
    bool enabled, forceUnchecked;
  };
  // The playback right is bit 0x8, which 0xFFF7 lacks, and a channel needs its own bit in the
  // mask: channel 2 needs 0x4. A box that is disabled must also lose its tick.
  const Case cases[] = {
      {"local tab needs no right", false, 0, 0, 0, true, false},
      {"device tab with the right and the bit", true, 2, 0x8, 0x4, true, false},
      {"device tab without the channel's bit", true, 1, 0x8, 0x4, false, true},
      {"device tab without the playback bit", true, 2, 0xFFF7, ~uint64_t{0}, false, true},
      {"rights before login", true, 63, 0xFFFF, ~uint64_t{0}, true, false},
      {"a channel beyond 64 bits", true, 64, 0xFFFF, ~uint64_t{0}, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const auto box = PlaybackChannelRights::Box(c.deviceTab, c.channel, c.rights, c.mask);
    EXPECT_EQ(box.enabled, c.enabled);
    EXPECT_EQ(box.forceUnchecked, c.forceUnchecked);
  }
  EXPECT_EQ(PlaybackChannelRights::SearchMask({0, 2}, 0xFFFF, ~uint64_t{0}), 0x5u);
  // Channels above 31 need a 64-bit shift; an int 1 is too narrow for bit 39.
  EXPECT_EQ(PlaybackChannelRights::SearchMask({39}, 0xFFFF, ~uint64_t{0}), uint64_t{1} << 39);
  EXPECT_EQ(PlaybackChannelRights::SearchMask({0, 2}, 0xFFF7, ~uint64_t{0}), 0u);
  // Channels 1 and 2 pass and give 2 + 4 = 6; channel 0 has no bit in the mask.
  EXPECT_EQ(PlaybackChannelRights::SearchMask({0, 1, 2}, 0x8, 0x6), 0x6u);
  EXPECT_EQ(PlaybackChannelRights::SearchMask({}, 0xFFFF, ~uint64_t{0}), 0u);
  // Shifting by a negative count or by 64 and more is undefined in C++, so such channel numbers
  // must be left out before the shift.
  EXPECT_EQ(PlaybackChannelRights::SearchMask({-1, 64, 100}, 0xFFFF, ~uint64_t{0}), 0u);
  EXPECT_EQ(PlaybackChannelRights::ChannelBit(63), uint64_t{1} << 63);
}

struct SpanCase {
  const char* name;
  const char* zone;
  int64_t searchBegin, searchEnd, start, end;
  bool marks;
  int firstCell, lastCell;
};

TEST(TimeSpanCells, RecordsAreCutToTheSearchRange) {
  // 2024-03-05 in UTC: midnight 1709596800.
  constexpr int64_t kDay = 1709596800;
  constexpr int64_t kNyDay = kDay + 5 * 3600;  // the same local day in New York
  constexpr int64_t kSpringDay = 1710046800;   // 2024-03-10 00:00 EST
  // Cells are minutes of the local day, and the last one is the minute before that of the cut end:
  // 09:30 is minute 570 and gives 569, 23:59:59 lies in minute 1439 and gives 1438.
  const SpanCase cases[] = {
      {"08:00-09:30 searched from 09:00", kUtc, kDay + 9 * 3600, kDay + 86399, kDay + 8 * 3600, kDay + 9 * 3600 + 1800,
       true, 540, 569},
      {"past midnight stops at 23:59:59", kUtc, kDay, kDay + 86399, kDay + 23 * 3600, kDay + 86400 + 3600, true, 1380,
       1438},
      {"the day before the search", kUtc, kDay, kDay + 86399, kDay - 7200, kDay - 3600, false, 0, 0},
      {"end before start", kUtc, kDay, kDay + 86399, kDay + 7200, kDay + 3600, false, 0, 0},
      {"times 0 and 0xFFFFFFFF", kUtc, kDay + 36000, kDay + 86399, 0, 0xFFFFFFFF, true, 600, 1438},
      {"both times 0", kUtc, kDay, kDay + 86399, 0, 0, false, 0, 0},
      {"local day in New York", kNewYork, kNyDay + 9 * 3600, kNyDay + 86399, kNyDay + 8 * 3600,
       kNyDay + 9 * 3600 + 1800, true, 540, 569},
      // 01:00 EST to 04:00 EDT is two hours long, 60..239 on the clock.
      {"over the spring change", kNewYork, kSpringDay, kSpringDay + 23 * 3600 - 1, kSpringDay + 3600,
       kSpringDay + 3 * 3600, true, 60, 239},
  };
  for (const SpanCase& c : cases) {
    SCOPED_TRACE(c.name);
    testenv::ScopedTimeZone zone(c.zone);
    const auto cells = TimeSpanCells::Clip(c.searchBegin, c.searchEnd, c.start, c.end);
    ASSERT_EQ(cells.has_value(), c.marks);
    // A record outside the search range has no cells, so the zeros in its row are not compared.
    if (!cells) continue;
    EXPECT_EQ(cells->firstCell(), c.firstCell);
    EXPECT_EQ(cells->lastCell(), c.lastCell);
  }
}

}  // namespace
