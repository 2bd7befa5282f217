// The alarm page's buffers, query lists and save blocks, by tables of
// hand-made replies; and the simulated recorder's alarm items read back.
#include <gtest/gtest.h>

#include <QList>

#include "SimAlarmItems.h"
#include "SimConfigStore.h"
#include "SimPackets.h"
#include "TestPackets.h"
#include "TestBytes.h"
#include "configure/records/AlarmPageBuffers.h"
#include "configure/records/AlarmSaveBlocks.h"
#include "device/ConfigBlockReader.h"

using namespace configure;
using device::ConfigBlockReader;

namespace {

using Bytes = std::vector<uint8_t>;

// Clamps the three counts, so that a test may pass 255 and get 32.
AlarmCounts countsOf(int n, int s, int m, bool nvr = false) { return AlarmCounts::clamped(n, s, m, nvr); }

// Builds a payload of four bytes per value; 0xFFFFFFFF stands for -1 in the signed fields.
Bytes words32(std::initializer_list<uint32_t> values) {
  TestBytes b;
  for (uint32_t v : values) b.u32(v);
  return b.b;
}

// The item heads of a block: id, count, length, element length.
struct AlarmHead {
  // Each of the four is 16 bits wide in the block and widened here, so that expected values can be
  // computed without narrowing.
  uint32_t id, count, length, element;
  bool operator==(const AlarmHead&) const = default;
};
// Reads the item count at offset 4 and then that many heads of 8 bytes from offset 12, so the
// third head is at 28. The count is taken from the block itself, which must therefore hold all its
// heads.
std::vector<AlarmHead> headsOf(const Bytes& block) {
  std::vector<AlarmHead> heads;
  const uint32_t n = TestBytes::get32(block, 4);
  for (uint32_t i = 0; i < n; ++i) {
    const size_t at = 12 + 8 * i;
    heads.push_back({TestBytes::get16(block, at), TestBytes::get16(block, at + 2), TestBytes::get16(block, at + 4),
                     TestBytes::get16(block, at + 6)});
  }
  return heads;
}
// The payload of the item with the id in a block.
Bytes payloadOf(const Bytes& block, uint32_t id) {
  const auto heads = headsOf(block);
  // Payloads follow the last head in the order of the heads, without gaps. With 9 heads the first
  // starts at 12 + 72 = 84, and each later one is found by adding up the lengths before it.
  size_t at = 12 + 8 * heads.size();
  for (const auto& h : heads) {
    if (h.id == id) return Bytes(block.begin() + static_cast<long>(at), block.begin() + static_cast<long>(at + h.length));
    at += h.length;
  }
  // An absent id gives the same empty result as an item of length 0; compare the heads where that
  // difference matters.
  return {};
}

}  // namespace

// Sub-pages 16 to 23 have a list and the numbers on either side have none. Items 2317, 2062 and
// 2570 are asked for but have no place in the save blocks, so these lists must not be used as the
// lists of what to save.
TEST(AlarmPageBuffers, QueryListsBySubPage) {
  AlarmPageBuffers b;
  EXPECT_EQ(b.queryList(16, false), (QList<int>{2305, 2306, 2307, 2308, 2309, 2310, 2311, 2313, 2316, 2317}));
  EXPECT_EQ(b.queryList(17, false), (QList<int>{1286}));
  EXPECT_EQ(b.queryList(18, true),
            (QList<int>{2049, 2050, 2051, 2052, 2053, 2054, 2055, 2056, 2057, 2061, 2062}));
  EXPECT_EQ(b.queryList(19, false), (QList<int>{1284}));
  EXPECT_EQ(b.queryList(20, false), (QList<int>{2561, 2563, 2564, 2566, 2569, 2570}));
  EXPECT_EQ(b.queryList(22, false), (QList<int>{1793, 1794, 1795, 1796}));
  EXPECT_EQ(b.queryList(23, false), (QList<int>{1285}));
  EXPECT_TRUE(b.queryList(15, false).isEmpty());
  EXPECT_TRUE(b.queryList(24, false).isEmpty());
}

TEST(AlarmPageBuffers, OtherAlarmsAskDiskWarningOnlyOfARecorderThatAnswered) {
  const QList<int> base{283, 3841, 3842, 3843, 3844, 3845, 3846, 3847, 3848, 3849};
  AlarmPageBuffers b;
  b.m_bSupportDiskWarning = true;
  // With false the disk items are asked for regardless, and the flag is dropped so that only a
  // fresh answer can set it again. With true the list follows the flag as it stands.
  EXPECT_EQ(b.queryList(21, false), (base + QList<int>{3850, 3851, 3852}));
  EXPECT_FALSE(b.m_bSupportDiskWarning);  // forgotten until the recorder answers
  EXPECT_EQ(b.queryList(21, true), base);
  EXPECT_EQ(b.otherTypes(), 3);
  // Its values are zero, so it is the arrival of the item and not its content that marks the
  // support. The number of types goes from 3 to 4 with it.
  b.take(3851, words32({0, 0}), countsOf(4, 4, 2));
  EXPECT_TRUE(b.m_bSupportDiskWarning);
  EXPECT_EQ(b.otherTypes(), 4);
  EXPECT_EQ(b.queryList(21, true), (base + QList<int>{3850, 3851, 3852}));
}

// One buffer set serves several sub-pages: 2308 and 3845 both write the output masks, 2053 and the
// other-alarm items the buzzers. Later replies overwrite earlier ones, so the order of the calls
// below matters.
TEST(AlarmPageBuffers, RepliesGoToTheirSlots) {
  AlarmPageBuffers b;
  const auto k = countsOf(4, 4, 2);
  EXPECT_TRUE(b.take(2305, words32({1, 0, 1, 1}), k));
  // Three values for four channels: the slot without a value keeps what it had.
  EXPECT_TRUE(b.take(2307, words32({5, 0xFFFFFFFF, 120}), k));
  EXPECT_TRUE(b.take(2308, TestBytes().u64(0x3).u64(0x8000000000000001ull).b, k));
  EXPECT_TRUE(b.take(2053, words32({1, 1}), k));
  // The second name fills its 36 bytes with no terminating zero, so reading must stop at the
  // field's end.
  EXPECT_TRUE(b.take(2051, TestBytes().text("Front door", 36).text(std::string(36, 'x'), 36).b, k));
  EXPECT_TRUE(b.take(283, words32({2048}), k));
  // Replaces the mask that 2308 put into slot 1 above. The id splits as 3842 + 3 * 1, which gives
  // type 1.
  EXPECT_TRUE(b.take(3845, TestBytes().u64(0x5).b, k));   // t = 1 outputs
  EXPECT_TRUE(b.take(3849, words32({1}), k));             // t = 2 e-mail
  EXPECT_TRUE(b.take(1795, TestBytes().text("Siren", 36).b, k));
  EXPECT_TRUE(b.take(1796, words32({60, 0xFFFFFFFF}), k));
  EXPECT_EQ(b.m_lMotionEnable[2], 1);
  EXPECT_EQ(b.m_lMotionEnable[1], 0);
  EXPECT_EQ(b.m_lMotionHoldTime[1], -1);
  EXPECT_EQ(b.m_lMotionHoldTime[3], 0);  // not in the reply
  EXPECT_EQ(b.m_lAlarmToOutput[0], 0x3u);
  EXPECT_EQ(b.m_lAlarmToBuzz[1], 1);
  EXPECT_EQ(b.m_lSensorName[0], QStringLiteral("Front door"));
  EXPECT_EQ(b.m_lSensorName[1], QString(36, QLatin1Char('x')));  // a full field without a zero
  EXPECT_EQ(b.m_lTriggerDiskSize, 2048);
  EXPECT_EQ(b.m_lAlarmToOutput[1], 0x5u);  // 3845: type 1's outputs, slot 1
  EXPECT_EQ(b.m_lAlarmToEmail[2], 1);
  EXPECT_EQ(b.m_lAlarmOutName[0], QStringLiteral("Siren"));
  EXPECT_EQ(b.m_lAlarmOutHoldTime[1], -1);
  // An unknown id is the case that returns false; malformed replies with a known id do not.
  EXPECT_FALSE(b.take(9999, words32({1}), k));
}

TEST(AlarmPageBuffers, TheOtherAlarmItemsLandInTheTypeSlots) {
  AlarmPageBuffers b;
  const auto k = countsOf(4, 4, 2);
  for (int t = 0; t < 4; ++t) {
    // Each type owns three ids in a row, buzzer, outputs and e-mail, so type 3 has 3850 to 3852.
    // The different tens and the bits from 40 up reveal a swapped slot as well as a mask read with
    // only 32 bits.
    b.take(3841 + 3 * t, words32({static_cast<uint32_t>(10 + t)}), k);
    b.take(3842 + 3 * t, TestBytes().u64(uint64_t{1} << (40 + t)).b, k);
    b.take(3843 + 3 * t, words32({static_cast<uint32_t>(20 + t)}), k);
  }
  for (size_t t = 0; t < 4; ++t) {
    EXPECT_EQ(b.m_lAlarmToBuzz[t], static_cast<int32_t>(10 + t));
    EXPECT_EQ(b.m_lAlarmToOutput[t], uint64_t{1} << (40 + t));
    EXPECT_EQ(b.m_lAlarmToEmail[t], static_cast<int32_t>(20 + t));
  }
}

// A reply shorter than one element changes nothing, yet take still returns true because the id is
// known. Ask-only items are accepted and dropped at any of the lengths tried here.
TEST(AlarmPageBuffers, ShortOversizedAndAskOnlyRepliesStayInBounds) {
  struct Case {
    const char* what;
    int id;
    size_t bytes;
  };
  const Case cases[] = {
      {"enable of 3 bytes", 2305, 3},      {"mask of 7 bytes", 2308, 7},      {"area of 647 bytes", 2306, 647},
      {"name of 35 bytes", 2051, 35},      {"ptz of 7 bytes", 2313, 7},       {"disk of 3 bytes", 283, 3},
      {"buzzer of 0 bytes", 1793, 0},      {"out names of 35", 1795, 35},     {"out hold of 2", 1796, 2},
      {"other outputs of 4", 3842, 4},     {"ask-only motion", 2317, 64},     {"ask-only sensor", 2062, 4},
      {"ask-only loss", 2570, 8},
  };
  for (const auto& c : cases) {
    AlarmPageBuffers b;
    // Values other than the defaults, so that a slot wrongly cleared is noticed just like one
    // wrongly filled with the 0xEE bytes.
    b.m_lMotionEnable.fill(7);
    b.m_lAlarmToOutput.fill(9);
    b.m_lSensorName.fill(QStringLiteral("kept"));
    b.m_lAlarmToPTZ[0].ucToPreset = 3;
    b.m_lTriggerDiskSize = 5;
    b.m_lBuzzerEnable = 6;
    b.m_lAlarmOutName.fill(QStringLiteral("kept"));
    b.m_lAlarmOutHoldTime.fill(4);
    b.m_lAlarmArea[0].gridWidth = 11;
    const AlarmPageBuffers before = b;
    const Bytes payload(c.bytes, 0xEE);
    EXPECT_TRUE(b.take(c.id, payload, countsOf(4, 4, 2))) << c.what;
    EXPECT_EQ(b.m_lMotionEnable, before.m_lMotionEnable) << c.what;
    EXPECT_EQ(b.m_lAlarmToOutput, before.m_lAlarmToOutput) << c.what;
    EXPECT_EQ(b.m_lSensorName, before.m_lSensorName) << c.what;
    EXPECT_EQ(b.m_lAlarmToPTZ[0], before.m_lAlarmToPTZ[0]) << c.what;
    EXPECT_EQ(b.m_lTriggerDiskSize, 5) << c.what;
    EXPECT_EQ(b.m_lBuzzerEnable, 6) << c.what;
    EXPECT_EQ(b.m_lAlarmOutName, before.m_lAlarmOutName) << c.what;
    EXPECT_EQ(b.m_lAlarmOutHoldTime, before.m_lAlarmOutHoldTime) << c.what;
    EXPECT_EQ(b.m_lAlarmArea[0], before.m_lAlarmArea[0]) << c.what;
  }

  // Surpluses are dropped: 32 slots, 1,024 PTZ entries, one element.
  AlarmPageBuffers b;
  // With the counts at their cap, what limits each copy below is the size of the arrays.
  const auto k = countsOf(255, 255, 255);
  EXPECT_EQ(k.n, 32);
  TestBytes many;
  for (uint32_t i = 0; i < 40; ++i) many.u32(i + 1);
  b.take(2305, many.b, k);
  // Forty values arrive, numbered from 1; the last slot must hold the 32nd and the other eight are
  // dropped.
  EXPECT_EQ(b.m_lMotionEnable[31], 32);
  Bytes names(36 * 40, 'a');
  b.take(2051, names, k);
  EXPECT_EQ(b.m_lSensorName[31], QString(36, QLatin1Char('a')));
  // One whole area more than there are slots, plus a broken piece of another.
  Bytes areas(648 * 33 + 100, 0x11);
  b.take(2306, areas, k);
  EXPECT_EQ(b.m_lAlarmArea[31].gridWidth, 0x1111);
  // The longest payload a 16-bit length can announce: 8,191 whole entries and 7 bytes left over,
  // of which 32 * 32 = 1,024 entries fit.
  Bytes ptz(65535, 0x22);
  b.take(2313, ptz, k);
  EXPECT_EQ(b.m_lAlarmToPTZ[1023].ucToPreset, 0x22);
  b.take(283, words32({12, 13}), k);
  EXPECT_EQ(b.m_lTriggerDiskSize, 12);
  // Slot 1 belongs to the next alarm type, so a second element must not spill into it.
  b.take(3842, TestBytes().u64(0x10).u64(0x20).b, k);
  EXPECT_EQ(b.m_lAlarmToOutput[0], 0x10u);
  EXPECT_EQ(b.m_lAlarmToOutput[1], 0u);  // one element only
}

TEST(AlarmPageBuffers, NamesThatAreNotUtf8ReadAndSaveDefinedBytes) {
  AlarmPageBuffers b;
  Bytes field(36, 0);
  field[0] = 'A';
  // 0xFF cannot occur in UTF-8 at all. What text stands in for the bad bytes is left open here;
  // the test requires only that it is not empty and survives a save and another read.
  field[1] = 0xFF;
  field[2] = 0xC3;  // a lead byte without its follower
  b.take(2051, field, countsOf(0, 1, 0));
  ASSERT_FALSE(b.m_lSensorName[0].isEmpty());
  // Without rows the names come from the buffers, which lets the decoded text go straight back
  // into a block.
  const auto result = AlarmSaveBlocks::sensor(b, countsOf(0, 1, 0), {}, {}, false);
  ASSERT_TRUE(result.block);
  const Bytes name = payloadOf(*result.block, 2051);
  ASSERT_EQ(name.size(), 36u);
  EXPECT_EQ(name[0], 'A');
  // The last byte of the field is kept for the terminating zero.
  EXPECT_EQ(name[35], 0);
  // What the client writes reads back as the text it showed.
  AlarmPageBuffers again;
  again.take(2051, name, countsOf(0, 1, 0));
  EXPECT_EQ(again.m_lSensorName[0], b.m_lSensorName[0]);
}

// A source takes 1,344 bytes, and each item has its own count: 1286 the first, 1284 the second and
// 1285 the third. Bytes beyond count * 1,344 are cut off, and the schedule is complete once that
// many are held. So 1,345 bytes for one source are complete, while a single byte is held but
// incomplete.
TEST(AlarmPageBuffers, ScheduleRepliesAreHeldForTheirSourceCount) {
  struct Case {
    int id;
    size_t bytes;
    int n, s, m;
    size_t held;
    bool complete;
  };
  const Case cases[] = {
      {1286, 4 * 1344, 4, 0, 0, 4 * 1344, true}, {1284, 2 * 1344, 4, 2, 0, 2 * 1344, true},
      {1285, 1345, 4, 0, 1, 1344, true},         {1285, 1, 4, 0, 1, 1, false},
      {1286, 0, 4, 0, 0, 0, false},              {1286, 40 * 1344, 32, 0, 0, 32 * 1344, true},
  };
  for (const auto& c : cases) {
    AlarmPageBuffers b;
    b.take(c.id, Bytes(c.bytes, 0x01), countsOf(c.n, c.s, c.m));
    // The item is noted even for an empty reply, so a later save can tell an incomplete answer
    // from none.
    EXPECT_EQ(b.m_iScheduleItem, c.id);
    EXPECT_EQ(b.m_schedule.m_iScheduleLength(), c.held) << c.id << " " << c.bytes;
    EXPECT_EQ(b.m_schedule.complete(), c.complete) << c.id << " " << c.bytes;
  }
}

TEST(AlarmSaveBlocks, SizesAndHeadsForEveryCount) {
  for (int n : {0, 1, 4, 32}) {
    for (bool nvr : {false, true}) {
      AlarmPageBuffers b;
      const auto k = countsOf(n, n, n, nvr);
      const auto motion = AlarmSaveBlocks::motion(b, k, {}, {}, false);
      ASSERT_TRUE(motion.block);
      const uint32_t nn = static_cast<uint32_t>(n);
      // Made up of 12 bytes in front, 8 for each of 9 heads, and 688 per channel: 648 for the
      // area, three masks of 8 and four values of 4. PTZ adds 8 bytes for each pair of source and
      // channel, so 4 channels give 84 + 2,752 + 128 = 2,964. An NVR block lacks the PTZ item and
      // so one head.
      EXPECT_EQ(motion.block->size(), nvr ? 76 + 688 * nn : 84 + 688 * nn + 8 * nn * nn) << n << nvr;
      std::vector<AlarmHead> heads{{2305, nn, 4 * nn, 4},     {2306, nn, 648 * nn, 648}, {2307, nn, 4 * nn, 4},
                              {2308, nn, 8 * nn, 8},     {2309, nn, 8 * nn, 8},     {2310, nn, 8 * nn, 8},
                              {2311, nn, 4 * nn, 4}};
      // Goes in before 2316, as the comparison covers the order of the heads too.
      if (!nvr) heads.push_back({2313, nn * nn, 8 * nn * nn, 8});
      heads.push_back({2316, nn, 4 * nn, 4});
      EXPECT_EQ(headsOf(*motion.block), heads);
      EXPECT_EQ(TestBytes::get32(*motion.block, 0), 12u);
      EXPECT_EQ(TestBytes::get32(*motion.block, 8), 3u);

      for (int s : {0, 1, 4, 32}) {
        AlarmPageBuffers sb;
        // An empty name would make the save be refused, and with no rows given the buffers are
        // where names are taken from.
        sb.m_lSensorName.fill(QStringLiteral("S"));
        const auto ks = countsOf(n, s, 0, nvr);
        const auto sensor = AlarmSaveBlocks::sensor(sb, ks, {}, {}, false);
        ASSERT_TRUE(sensor.block);
        const size_t ss = static_cast<size_t>(s);
        // Here PTZ entries number channels times sensors, not a square, so unequal counts would
        // expose a wrong factor.
        EXPECT_EQ(sensor.block->size(), nvr ? 84 + 80 * ss : 92 + 80 * ss + 8 * nn * ss) << n << s << nvr;
        EXPECT_EQ(headsOf(*sensor.block).size(), nvr ? 9u : 10u);
      }
      for (int m : {0, 1, 4, 32}) {
        AlarmPageBuffers ob;
        ob.m_lAlarmOutName.fill(QStringLiteral("O"));
        const auto out = AlarmSaveBlocks::outputs(countsOf(n, 0, m, nvr), {true, 10}, {}, ob);
        ASSERT_TRUE(out.block);
        // Four heads make 44 bytes, and the buzzer's two single values bring it to 52. Each output
        // adds a 36-byte name and a 4-byte hold time.
        EXPECT_EQ(out.block->size(), 52 + 40 * static_cast<size_t>(m));
      }
      if (!nvr) {
        const auto loss = AlarmSaveBlocks::videoLoss(b, k);
        ASSERT_TRUE(loss.block);
        // Five heads make 52 bytes; a channel adds two masks and two values, 24 bytes, besides its
        // PTZ entries.
        EXPECT_EQ(loss.block->size(), 52 + 24 * nn + 8 * nn * nn);
        EXPECT_EQ(headsOf(*loss.block),
                  (std::vector<AlarmHead>{{2561, nn, 8 * nn, 8},
                                     {2563, nn, 8 * nn, 8},
                                     {2564, nn, 4 * nn, 4},
                                     {2566, nn * nn, 8 * nn * nn, 8},
                                     {2569, nn, 4 * nn, 4}}));
      }
    }
  }
}

TEST(AlarmSaveBlocks, MotionTakesChooseAllRowOnlyForEnableAndHold) {
  AlarmPageBuffers b;
  const auto k = countsOf(3, 0, 2);
  for (size_t c = 0; c < 3; ++c) {
    b.m_lAlarmArea[c].sensitivity = static_cast<uint32_t>(c + 1);
    b.m_lAlarmToRecord[c] = uint64_t{1} << (40 + c);
    b.m_lAlarmToPTZ[c * 3 + c].ucToPreset = static_cast<uint8_t>(c + 7);
  }
  const std::vector<AlarmSaveBlocks::MotionRow> rows{{false, 5}, {true, 60}, {false, -1}};
  // The same buffers and rows are saved twice, differing only in the last argument, so any
  // difference between the two blocks comes from the choose-all row.
  const auto own = AlarmSaveBlocks::motion(b, k, rows, {true, 10}, false);
  const auto all = AlarmSaveBlocks::motion(b, k, rows, {true, 10}, true);
  ASSERT_TRUE(own.block && all.block);
  EXPECT_EQ(payloadOf(*own.block, 2305), words32({0, 1, 0}));
  EXPECT_EQ(payloadOf(*own.block, 2307), words32({5, 60, 0xFFFFFFFF}));
  EXPECT_EQ(payloadOf(*all.block, 2305), words32({1, 1, 1}));
  EXPECT_EQ(payloadOf(*all.block, 2307), words32({10, 10, 10}));
  // These items have no column in the row and come from the buffers both times. Overwriting them
  // in choose-all mode would wipe settings made per channel.
  for (uint32_t id : {2306u, 2308u, 2309u, 2310u, 2311u, 2313u, 2316u}) {
    EXPECT_EQ(payloadOf(*own.block, id), payloadOf(*all.block, id)) << id;
  }
  const Bytes areas = payloadOf(*all.block, 2306);
  // Channel 2's area starts after two elements of 648 bytes, and its first word is the sensitivity
  // set above.
  EXPECT_EQ(TestBytes::get32(areas, 648 * 2), 3u);
  const Bytes ptz = payloadOf(*all.block, 2313);
  // Entry 1 * 3 + 1 = 4 starts at byte 32 with the preset number, which was 1 + 7.
  EXPECT_EQ(ptz[8 * 4], 8);  // source 1, channel 1
}

TEST(AlarmSaveBlocks, SensorNamesAlwaysFromTheRowsAndEmptyNamesRefused) {
  AlarmPageBuffers b;
  const auto k = countsOf(2, 2, 0);
  const std::vector<AlarmSaveBlocks::SensorRow> rows{{true, 1, QStringLiteral("Hall"), 30},
                                                     {false, 0, QStringLiteral("Gate"), 5}};
  // Enable, type and hold time are taken from the choose-all row for both sensors, but its name is
  // not: one name for all would make the sensors indistinguishable.
  const auto all = AlarmSaveBlocks::sensor(b, k, rows, {false, 1, QStringLiteral("ignored"), 120}, true);
  ASSERT_TRUE(all.block);
  EXPECT_EQ(payloadOf(*all.block, 2049), words32({0, 0}));
  EXPECT_EQ(payloadOf(*all.block, 2050), words32({1, 1}));
  EXPECT_EQ(payloadOf(*all.block, 2052), words32({120, 120}));
  EXPECT_EQ(payloadOf(*all.block, 2051), TestBytes().text("Hall", 36).text("Gate", 36).b);

  auto blank = rows;
  // One blank name among several is enough to refuse the whole block, so nothing is partly saved.
  blank[1].name.clear();
  const auto refused = AlarmSaveBlocks::sensor(b, k, blank, {}, false);
  EXPECT_FALSE(refused.block);
  EXPECT_EQ(refused.fault, AlarmSaveBlocks::Fault::SensorNameNil);

  // A 36-byte name goes back cut to 35 bytes and a zero, at a character boundary.
  auto longNames = rows;
  longNames[0].name = QString(36, QLatin1Char('n'));
  longNames[1].name = QString(17, QLatin1Char('a')) + QString(9, QChar(0x00E9));  // 17 + 18 bytes: fits 35
  // In UTF-8 this letter takes two bytes, C3 A9. The cut has to drop both, since half a letter
  // would read back as broken text.
  longNames[1].name += QChar(0x00E9);                                            // 37 bytes: one character too many
  const auto cut = AlarmSaveBlocks::sensor(b, k, longNames, {}, false);
  ASSERT_TRUE(cut.block);
  const Bytes names = payloadOf(*cut.block, 2051);
  EXPECT_EQ(Bytes(names.begin(), names.begin() + 36), TestBytes().text(std::string(35, 'n'), 36).b);
  // Offset 34 of the second field is the end of the ninth accented letter, the last of the 35
  // bytes kept.
  EXPECT_EQ(names[36 + 34], 0xA9);
  EXPECT_EQ(names[36 + 35], 0);
}

TEST(AlarmSaveBlocks, OtherAlarmsWithAndWithoutDiskWarning) {
  AlarmPageBuffers b;
  b.m_lTriggerDiskSize = -1;
  for (size_t t = 0; t < 4; ++t) {
    // Each type gets values of its own, so a block built from the wrong slot is noticed.
    b.m_lAlarmToBuzz[t] = static_cast<int32_t>(t);
    b.m_lAlarmToOutput[t] = 0x100 + t;
    b.m_lAlarmToEmail[t] = static_cast<int32_t>(t * 2);
  }
  auto block = AlarmSaveBlocks::other(b).block;
  ASSERT_TRUE(block);
  // Ten heads make 92 bytes, the disk size adds 4, and three types add 16 each: 92 + 4 + 48 = 144.
  // The fourth type brings three heads and 16 bytes more, hence 184 further down.
  EXPECT_EQ(block->size(), 144u);
  ASSERT_EQ(headsOf(*block).size(), 10u);
  EXPECT_EQ(headsOf(*block)[0], (AlarmHead{283, 1, 4, 4}));
  EXPECT_EQ(headsOf(*block)[8], (AlarmHead{3848, 1, 8, 8}));
  EXPECT_EQ(payloadOf(*block, 283), words32({0xFFFFFFFF}));
  // Item 3848 is 3842 + 3 * 2, the outputs of type 2, which were set to 0x100 + 2.
  EXPECT_EQ(payloadOf(*block, 3848), TestBytes().u64(0x102).b);
  b.m_bSupportDiskWarning = true;
  block = AlarmSaveBlocks::other(b).block;
  ASSERT_TRUE(block);
  EXPECT_EQ(block->size(), 184u);
  EXPECT_EQ(headsOf(*block).back(), (AlarmHead{3852, 1, 4, 4}));
  // The e-mail value of type 3, set to 3 * 2 above.
  EXPECT_EQ(payloadOf(*block, 3852), words32({6}));
}

TEST(AlarmSaveBlocks, OutputsAndBuzzer) {
  AlarmPageBuffers b;
  const std::vector<AlarmSaveBlocks::OutRow> rows{{QStringLiteral("Siren"), -1}, {QStringLiteral("Lamp"), 20}};
  // The buzzer's flag and hold time are single values for the whole device; names and hold times
  // follow the rows, one element per output.
  const auto out = AlarmSaveBlocks::outputs(countsOf(4, 0, 2), {true, 120}, rows, b);
  ASSERT_TRUE(out.block);
  EXPECT_EQ(payloadOf(*out.block, 1793), words32({1}));
  EXPECT_EQ(payloadOf(*out.block, 1794), words32({120}));
  EXPECT_EQ(payloadOf(*out.block, 1795), TestBytes().text("Siren", 36).text("Lamp", 36).b);
  EXPECT_EQ(payloadOf(*out.block, 1796), words32({0xFFFFFFFF, 20}));
  auto blank = rows;
  blank[0].name.clear();
  const auto refused = AlarmSaveBlocks::outputs(countsOf(4, 0, 2), {}, blank, b);
  EXPECT_FALSE(refused.block);
  EXPECT_EQ(refused.fault, AlarmSaveBlocks::Fault::OutNameNil);
}

// Two faults are told apart. NoSchedule means that the reply held belongs to another item or that
// there is none; NotBuilt means the right item arrived with too few bytes. Saving either would
// overwrite the device's schedule with wrong or partial data. With no sources an empty reply is
// whole, and the block is just the 12 bytes and one head, 20 in all.
TEST(AlarmSaveBlocks, SchedulesOnlyFromAWholeReplyOfTheirOwnItem) {
  struct Case {
    const char* what;
    int replyId;
    size_t bytes;
    int saveId;
    int sources;
    size_t size;
    AlarmSaveBlocks::Fault fault;
  };
  using F = AlarmSaveBlocks::Fault;
  const Case cases[] = {
      {"whole", 1286, 4 * 1344, 1286, 4, 20 + 4 * 1344, F::None},
      {"one source", 1284, 1344, 1284, 1, 20 + 1344, F::None},
      {"longer", 1285, 1345, 1285, 1, 20 + 1344, F::None},
      {"shorter", 1286, 3 * 1344, 1286, 4, 0, F::NotBuilt},
      {"one byte", 1286, 1, 1286, 4, 0, F::NotBuilt},
      {"empty with sources", 1286, 0, 1286, 4, 0, F::NotBuilt},
      {"no sources", 1285, 0, 1285, 0, 20, F::None},
      {"another item's reply", 1286, 4 * 1344, 1284, 4, 0, F::NoSchedule},
      {"no reply", 0, 0, 1286, 4, 0, F::NoSchedule},
  };
  for (const auto& c : cases) {
    AlarmPageBuffers b;
    // All three counts are the same, so a row need not say which of them its item uses.
    const auto k = countsOf(c.sources, c.sources, c.sources);
    // A reply id of 0 skips the call and leaves the buffers as if nothing had been received.
    if (c.replyId) b.take(c.replyId, Bytes(c.bytes, 0x03), k);
    const auto result = AlarmSaveBlocks::schedule(b, k, c.saveId);
    EXPECT_EQ(result.fault, c.fault) << c.what;
    EXPECT_EQ(result.block ? result.block->size() : 0u, c.size) << c.what;
    if (result.block) {
      EXPECT_EQ(headsOf(*result.block),
                (std::vector<AlarmHead>{{static_cast<uint32_t>(c.saveId), static_cast<uint32_t>(c.sources),
                                    1344u * c.sources, 1344}}))
          << c.what;
    }
  }
}

TEST(SimAlarmItems, ReadByTheBuffersAndSavedBackUnchanged) {
  sim::SimConfigStore store;
  store.fillPlausible(4, 3, 2);
  AlarmPageBuffers b;
  const auto k = countsOf(4, 3, 2);
  // Walks the sub-pages in ascending order through one set of buffers, as they share arrays and
  // the single schedule slot.
  for (int sub = 16; sub <= 23; ++sub) {
    const QList<int> ids = b.queryList(sub, false);
    const QByteArray query = testpackets::queryEntries(ids);
    QList<QByteArray> answers;
    ASSERT_TRUE(store.handle(0x403, query, &answers));
    ASSERT_EQ(answers.size(), 1);
    const QByteArray data = sim::SimPackets::data(answers[0]);
    const ConfigBlockReader reader({reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size())});
    ASSERT_TRUE(reader.complete()) << sub;
    // Every item in the answer must be one that take knows.
    for (const auto& item : reader.items()) EXPECT_TRUE(b.take(item.itemId, item.payload, k)) << item.itemId;
    // The block has to be built now, before the next pass: later sub-pages write their own values
    // into the shared output, buzzer and e-mail arrays, and the comparison would then fail.
    if (sub == 16) {
      const auto motion = AlarmSaveBlocks::motion(b, k, {}, {}, false);
      ASSERT_TRUE(motion.block);
      for (int id : {2305, 2306, 2307, 2308, 2309, 2310, 2311, 2313, 2316}) {
        const QByteArray sent = store.current(static_cast<uint16_t>(id));
        EXPECT_EQ(payloadOf(*motion.block, static_cast<uint32_t>(id)), Bytes(sent.begin(), sent.end())) << id;
      }
    }
  }
  // Asking for sub-page 21 with false cleared this flag, so it is true only because the simulated
  // recorder answered the disk items.
  EXPECT_TRUE(b.m_bSupportDiskWarning);
  EXPECT_EQ(b.m_lSensorName[2], QStringLiteral("Door 3"));
  EXPECT_EQ(b.m_lAlarmArea[1].gridWidth, sim::SimAlarmItems::kGridWidth);
  EXPECT_EQ(b.m_lAlarmOutName[1], QStringLiteral("Siren 2"));
  // Sub-page 23 comes last, so its schedule has replaced those of sub-pages 17 and 19.
  EXPECT_EQ(b.m_iScheduleItem, 1285);
  EXPECT_TRUE(b.m_schedule.complete());
}
