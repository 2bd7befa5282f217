/*
 * Checks the weekly schedule in two layers. _week_schedule turns one 1344-byte record into seven
 * days of minute bits and back, with one 64-bit word per hour. ScheduleHeldCopy keeps a reply
 * holding one such record per channel, lets single records be replaced, and builds the block to
 * save. replace has to come first, because it sets the channel count that the later calls are
 * measured against.
 */
#include <gtest/gtest.h>

#include "TestBytes.h"
#include "device/ConfigBlockReader.h"
#include "configure/records/ScheduleHeldCopy.h"
#include "configure/records/_week_schedule.h"

using namespace configure;
using device::ConfigBlockReader;

namespace {
// A day is 24 words of 8 bytes, or 192 bytes, and seven days make 1344. Day 2, hour 13 lands at
// 384 + 104 = 488.
std::vector<uint8_t> recordWithWord(size_t day, size_t hour, uint64_t word) {
  std::vector<uint8_t> record(1344, 0);
  TestBytes w;
  w.u64(word);
  std::copy(w.b.begin(), w.b.end(), record.begin() + static_cast<std::ptrdiff_t>(day * 192 + hour * 8));
  return record;
}
uint64_t wordAt(const std::vector<uint8_t>& bytes, size_t at) {
  return TestBytes::get32(bytes, at) | (uint64_t{TestBytes::get32(bytes, at + 4)} << 32);
}
// The values repeat after 256 bytes, and 1344 is not a multiple of that, so the four records used
// below differ and a misplaced one is noticed.
std::vector<uint8_t> pattern(size_t n) {
  std::vector<uint8_t> bytes(n);
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<uint8_t>(i * 7 + 1);
  return bytes;
}
}  // namespace

TEST(WeekSchedule, MinutesOfAnHourWordAndTheIgnoredTopBits) {
  // Minutes 0, 5 and 59 of Tuesday 13:00, with bits 60 to 63 set.
  const auto record = recordWithWord(2, 13, (uint64_t{0xF} << 60) | (uint64_t{1} << 59) | (1u << 5) | 1u);
  const auto week = _week_schedule::read(record);
  // Only the three minutes count; the four top bits of the word stand for no minute.
  EXPECT_EQ(week[2].count(), 3u);
  EXPECT_TRUE(week[2].test(13 * 60 + 0));
  EXPECT_TRUE(week[2].test(13 * 60 + 5));
  EXPECT_TRUE(week[2].test(13 * 60 + 59));
  // The target starts as all ones, so the zero word checked at the end shows that write clears
  // empty hours too.
  std::vector<uint8_t> back(1344, 0xFF);
  ASSERT_TRUE(_week_schedule::write(week, back));
  EXPECT_EQ(wordAt(back, 2 * 192 + 13 * 8), (uint64_t{1} << 59) | (1u << 5) | 1u);
  EXPECT_EQ(wordAt(back, 0), 0u);
}

TEST(WeekSchedule, FullWeekStoresSixtyBitsPerHour) {
  const auto week = _week_schedule::read(std::vector<uint8_t>(1344, 0xFF));
  for (const auto& day : week) EXPECT_TRUE(day.all());
  std::vector<uint8_t> back(1344, 0);
  ASSERT_TRUE(_week_schedule::write(week, back));
  // All 64 bits were set on reading, but only the 60 minute bits are written back.
  for (size_t at = 0; at < 1344; at += 8) ASSERT_EQ(wordAt(back, at), _week_schedule::kMinuteBits) << at;
  std::vector<uint8_t> shortRecord(1343);
  EXPECT_FALSE(_week_schedule::write(week, shortRecord));
}

TEST(ScheduleHeldCopy, RepliesOfEveryLength) {
  constexpr long n = 4;
  struct Case {
    const char* name;
    size_t bytes;
    bool hasReply;
    int wholeRecords;
    bool saves;
  };
  // Saving needs a whole record for each of the n channels. Three of four can be shown but not
  // saved, and a fifth is cut off.
  const Case cases[] = {
      {"none", 0, false, 0, false},
      {"one byte", 1, true, 0, false},
      {"1,343 bytes", 1343, true, 0, false},
      {"three records", 3 * 1344, true, 3, false},
      {"exactly n", n * 1344, true, 4, true},
      {"n + 1 records", (n + 1) * 1344, true, 4, true},
  };
  for (const auto& c : cases) {
    ScheduleHeldCopy copy;
    copy.replace(pattern(c.bytes), n);
    EXPECT_EQ(copy.hasReply(), c.hasReply) << c.name;
    EXPECT_LE(copy.m_iScheduleLength(), static_cast<size_t>(n * 1344)) << c.name;
    for (int ch = 0; ch < n; ++ch) EXPECT_EQ(copy.hasRecord(ch), ch < c.wholeRecords) << c.name << ch;
    EXPECT_FALSE(copy.hasRecord(n)) << c.name;
    // A channel without a whole record reads as an empty week and does not fail.
    EXPECT_TRUE(copy.record(3).at(0).none() || c.wholeRecords == 4) << c.name;
    EXPECT_EQ(copy.saveBlock(1281).has_value(), c.saves) << c.name;
  }
}

TEST(ScheduleHeldCopy, StoreCopyAndSaveKeepUntouchedRecordsByteForByte) {
  constexpr long n = 4;
  auto reply = pattern(n * 1344);
  ScheduleHeldCopy copy;
  copy.replace(reply, n);
  _week_schedule::Week week;
  // Minute 600 of day 1 is 10:00.
  week[1].set(600);
  ASSERT_TRUE(copy.store(2, week));
  EXPECT_FALSE(copy.store(4, week));
  const auto block = copy.saveBlock(1282);
  ASSERT_TRUE(block);
  ASSERT_EQ(block->size(), 20u + n * 1344);
  const ConfigBlockReader reader(*block);
  ASSERT_EQ(reader.items().size(), 1u);
  const auto& item = reader.items()[0];
  EXPECT_EQ(item.itemId, 1282);
  EXPECT_EQ(item.elementCount, n);
  EXPECT_EQ(item.elementLength, 1344);
  EXPECT_EQ(item.payload.size(), n * 1344u);
  for (size_t i = 0; i < item.payload.size(); ++i) {
    // Channel 2 was replaced on purpose. The others must match even in the top four bits of their
    // words, which the pattern sets in places and a decode and encode would lose.
    if (i / 1344 == 2) continue;
    ASSERT_EQ(item.payload[i], reply[i]) << i;
  }
  EXPECT_EQ(_week_schedule::read(item.payload.subspan(2 * 1344, 1344)), week);
  copy.storeAll(week);
  for (int ch = 0; ch < n; ++ch) EXPECT_EQ(copy.record(ch), week) << ch;
}

TEST(ScheduleHeldCopy, ChannelCountsWithoutABlock) {
  // The payload length is a 16-bit field. 48 records take 64512 bytes and fit, while 49 would need
  // 65856, over 65535. Zero channels give no block either.
  for (long n : {0L, 49L, 65L}) {
    ScheduleHeldCopy copy;
    copy.replace(pattern(static_cast<size_t>(n) * 1344), n);
    EXPECT_FALSE(copy.saveBlock(1281)) << n;
  }
  ScheduleHeldCopy big;
  big.replace(pattern(48 * 1344), 48);
  const auto block = big.saveBlock(1281);
  ASSERT_TRUE(block);
  EXPECT_EQ(block->size(), 20u + 48 * 1344);
}
