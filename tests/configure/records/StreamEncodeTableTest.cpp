/*
 * Checks how the stream table shares a frame budget among channels and turns its rows into a save
 * block. The first test takes the budget arithmetic alone; the others form capability payloads and
 * stream records in memory, build a table from them, make choices on channel rows or the
 * choose-all row, and read back lists, rates, the remaining-resource text or saved bytes. The
 * budget is counted in CIF frames, so a larger picture uses more of it per frame. A choice that
 * overruns it lowers the rate of the changed row, if any budget is left for that row, and raises a
 * tip. Building again replaces the earlier rows and limits.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "TestBytes.h"
#include "device/ConfigBlockReader.h"
#include "configure/records/DeviceCapabilities.h"
#include "configure/records/FrameBudget.h"
#include "configure/records/StreamEncodeTable.h"
#include "platform/Localizable.h"
#include "platform/TextFormat.h"

using namespace configure;
using Stream = StreamTableSetup::Stream;

namespace {

// One bit for each resolution, so a capability word can offer several at once and 0x7F offers all
// seven. A record has to carry exactly one: two bits such as CIF | D1 match none.
constexpr uint32_t QCIF = 0x01, CIF = 0x02, HD1 = 0x04, D1 = 0x08, P1080 = 0x10, P720 = 0x20, WD1 = 0x40;

std::vector<uint8_t> words(std::initializer_list<uint32_t> values) {
  TestBytes b;
  for (uint32_t v : values) b.u32(v);
  return b.b;
}

// One stream's eight capability words: resolutions, total PAL, channel rate
// PAL, total NTSC, channel rate NTSC, default resolution, default rate PAL
// and NTSC; both streams get the same arrays.
struct Caps {
  // A total of 100 is what four CIF channels at 25 use up exactly, so tests with that set-up start
  // with nothing to spare.
  uint32_t resolutions = 0x7F, totalPal = 100, ratePal = 25, totalNtsc = 100, rateNtsc = 30, defaResolution = CIF,
           defaultPal = 25, defaultNtsc = 30;
  // The last word of each array is the start value of the choose-all row, not a further choice:
  // quality offers 1 to 6 and starts at 4.
  std::vector<uint8_t> encode = words({3, 1});
  std::vector<uint8_t> quality = words({1, 2, 3, 4, 5, 6, 4});
  std::vector<uint8_t> bitrate = words({512, 1024, 2048, 1024});
  uint32_t configureAll = 0;

  DeviceCapabilities make() const {
    DeviceCapabilities c;
    const auto eight =
        words({resolutions, totalPal, ratePal, totalNtsc, rateNtsc, defaResolution, defaultPal, defaultNtsc});
    c.parse(0xFC1B, eight);
    c.parse(0xFC1F, eight);
    for (int id : {0xFC1D, 0xFC21}) c.parse(id, encode);
    for (int id : {0xFC1C, 0xFC20}) c.parse(id, quality);
    for (int id : {0xFC1E, 0xFC22}) c.parse(id, bitrate);
    c.parse(0xFC23, words({configureAll}));
    c.parse(0xFC24, words({configureAll}));
    return c;
  }
};

std::vector<_encode_info> records(int n, uint8_t resolution, uint8_t rate) {
  return std::vector<_encode_info>(static_cast<size_t>(n), _encode_info{resolution, rate, 1, 4, 0, 1024});
}

StreamTableSetup setup(Stream stream, long channels, bool pal = true) {
  StreamTableSetup s;
  s.stream = stream;
  s.channelCount = channels;
  s.pal = pal;
  s.showEncodeAndBitrate = true;
  s.showChooseAll = true;
  return s;
}

std::vector<int64_t> values(const ConfigSelector::Choices& items) {
  std::vector<int64_t> out;
  for (const auto& c : items) out.push_back(c.value);
  return out;
}

std::vector<int64_t> range(int64_t from, int64_t to) {
  std::vector<int64_t> out;
  for (int64_t v = from; v <= to; ++v) out.push_back(v);
  return out;
}

// The text shows the remainder and a quarter of it, by whole division toward zero: 36 gives 9, 19
// gives 4, -100 gives -25.
QString resource(int remaining) {
  return platform::TextFormat::fill(platform::Localizable::text("Configure_Record_Resource_Tip"),
                                    {remaining, remaining / 4});
}

}  // namespace

TEST(FrameBudget, CostsCapsAndConversions) {
  struct Case {
    uint32_t resolution;
    int cost25, cap24;
    uint32_t real400, used10;
  };
  // cost and cap are opposites on a CIF scale: D1 counts four times, so rate 25 costs 100 and a
  // budget of 24 allows 6, while QCIF counts a quarter and 25 costs 25 / 4 = 6. RealRate and
  // UsedRate treat QCIF like CIF instead. No bit or two bits give 0 in all four.
  for (const Case& c : {Case{QCIF, 6, 96, 400, 10}, Case{CIF, 25, 24, 400, 10}, Case{HD1, 50, 12, 200, 20},
                        Case{D1, 100, 6, 100, 40}, Case{P1080, 200, 3, 50, 80}, Case{P720, 50, 12, 200, 20},
                        Case{WD1, 200, 3, 50, 80}, Case{0, 0, 0, 0, 0}, Case{CIF | D1, 0, 0, 0, 0}}) {
    SCOPED_TRACE(c.resolution);
    EXPECT_EQ(FrameBudget::cost(c.resolution, 25), c.cost25);
    EXPECT_EQ(FrameBudget::cap(c.resolution, 24), c.cap24);
    EXPECT_EQ(FrameBudget::RealRate(400, c.resolution), c.real400);
    EXPECT_EQ(FrameBudget::UsedRate(10, c.resolution), c.used10);
  }
  // -7 / 4 is cut toward zero to -1; with unsigned numbers a budget already overdrawn would come
  // out as a huge allowed rate.
  EXPECT_EQ(FrameBudget::cap(D1, -7), -1);  // signed division
}

// The budget check on both streams: one table of the cases, each run from a
// freshly built table.
TEST(StreamEncodeTable, BudgetCheckTable) {
  struct Case {
    const char* name;
    Stream stream;
    uint32_t total;
    int channels;
    uint32_t startResolution;
    uint8_t startRate;
    int changed;  // -1: choose-all
    uint32_t resolution;
    int64_t rate;  // 0: keep
    int64_t expectRate;
    bool tip;
    int remaining;
  };
  // For a single row, the other channels' cost is taken from the total first. In the first case
  // 100 - 75 leaves 25, 25 / 4 = 6 frames of D1 cost 24, and 1 remains. When the others leave
  // nothing, the rate is not lowered: 0 less D1 at 25 shows -100. For choose-all, the total is
  // split evenly: 100 / 16 = 6 allows D1 a rate of 6 / 4 = 1, which costs 4 on each of 16
  // channels, 64 in all, and 36 remain.
  const Case cases[] = {
      {"raise to D1 lowers the rate", Stream::Master, 100, 4, CIF, 25, 0, D1, 0, 6, true, 1},
      {"sub stream the same", Stream::Sub, 100, 4, CIF, 25, 0, D1, 0, 6, true, 1},
      {"equal to the budget is within", Stream::Master, 100, 4, CIF, 25, 0, CIF, 25, 25, false, 0},
      {"others use it all", Stream::Master, 75, 4, CIF, 25, 0, D1, 0, 25, true, -100},
      {"QCIF takes four times the remainder", Stream::Sub, 100, 4, CIF, 25, 0, QCIF, 25, 25, false, 19},
      {"QCIF lowered to 4 R", Stream::Sub, 78, 4, CIF, 25, 0, QCIF, 25, 12, true, 0},
      {"720P costs 2 r", Stream::Sub, 100, 4, CIF, 25, 0, P720, 25, 12, true, 1},
      {"1080P costs 8 r", Stream::Sub, 100, 4, CIF, 25, 0, P1080, 25, 3, true, 1},
      {"budget 0 leaves nothing, never less", Stream::Sub, 0, 4, CIF, 25, 1, CIF, 10, 10, true, 0},
      {"choose-all D1 share of 16", Stream::Sub, 100, 16, CIF, 1, -1, D1, 25, 1, true, 36},
      {"choose-all HD1 share of 16", Stream::Sub, 100, 16, CIF, 1, -1, HD1, 25, 3, true, 4},
      {"choose-all CIF share of 16", Stream::Sub, 100, 16, CIF, 1, -1, CIF, 25, 6, true, 4},
      {"choose-all QCIF share of 16", Stream::Sub, 100, 16, CIF, 1, -1, QCIF, 25, 24, true, 4},
      {"choose-all at the cap", Stream::Sub, 100, 4, CIF, 25, -1, CIF, 25, 25, false, 0},
      {"choose-all master D1 share", Stream::Master, 100, 16, CIF, 1, -1, D1, 0, 1, true, 36},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Caps caps;
    caps.totalPal = c.total;
    StreamEncodeTable table;
    table.build(setup(c.stream, c.channels), caps.make(), records(c.channels, c.startResolution, c.startRate));
    // Switching choose-all on can raise the tip by itself. It is taken and dropped here, so the
    // check below sees only what the two choices did.
    if (c.changed == StreamEncodeTable::kChooseAll) {
      table.setChooseAll(true);
      (void)table.takeAutoChangeTip();
    }
    // The resolution goes first because the rate is checked against the resolution then set: with
    // 1080P, asking for 25 is cut to 25 / 8 = 3.
    table.chooseResolution(c.changed, c.resolution);
    if (c.rate) table.chooseRate(c.changed, c.rate);
    EXPECT_EQ(table.row(c.changed).rate.longValue(), c.expectRate);
    EXPECT_EQ(table.takeAutoChangeTip(), c.tip);
    EXPECT_EQ(table.resourceText(), resource(c.remaining));
    // The budget check leaves the rows that were not changed alone. For choose-all, c.changed is
    // -1, so this covers every channel: the row's choices are not written into them.
    for (int other = 0; other < c.channels; ++other) {
      if (other != c.changed) {
        EXPECT_EQ(table.row(other).rate.longValue(), c.startRate);
      }
    }
  }
}

TEST(StreamEncodeTable, BuildShowsTheUsedAmountAndStartsTheChooseAllRow) {
  Caps caps;
  caps.defaResolution = D1;
  StreamEncodeTable table;
  table.build(setup(Stream::Master, 4), caps.make(), records(4, CIF, 25));
  EXPECT_EQ(table.m_iTotalCIFResource, 100);
  EXPECT_EQ(table.usedResource(), 100);
  EXPECT_EQ(table.resourceText(), resource(0));
  EXPECT_FALSE(table.takeAutoChangeTip());
  const auto& all = table.row(StreamEncodeTable::kChooseAll);
  EXPECT_EQ(all.resolution.longValue(), D1);
  // Four channels of D1 at 25 would cost 400, yet the default 25 stays and no tip came: build does
  // not hold the choose-all row, still switched off, to the budget.
  EXPECT_EQ(all.rate.longValue(), 25);
  EXPECT_EQ(all.encode.longValue(), 1);
  EXPECT_EQ(all.quality.longValue(), 4);
  EXPECT_EQ(all.bitrate.longValue(), 1024);
  EXPECT_FALSE(all.resolution.enabled);
  EXPECT_FALSE(all.rate.enabled);
  EXPECT_EQ(values(all.quality.items()), range(1, 6));
  EXPECT_EQ(values(all.bitrate.items()), (std::vector<int64_t>{512, 1024, 2048}));
  EXPECT_EQ(all.encode.items().size(), 2u);
  // NTSC takes the other pair.
  caps.totalNtsc = 120;
  table.build(setup(Stream::Sub, 4, false), caps.make(), records(4, CIF, 25));
  EXPECT_EQ(table.m_iTotalCIFResource, 120);
  EXPECT_EQ(values(table.row(0).rate.items()), range(1, 30));
  EXPECT_EQ(table.row(StreamEncodeTable::kChooseAll).rate.longValue(), 30);
}

TEST(StreamEncodeTable, MasterFrameRateLists) {
  Caps caps;
  // Far more budget than four channels can use, so the rate limits seen here come from the lists
  // alone.
  caps.totalPal = 10000;
  StreamEncodeTable table;
  table.build(setup(Stream::Master, 4), caps.make(), records(4, CIF, 25));
  EXPECT_EQ(values(table.pFPSArray()), range(1, 25));
  EXPECT_EQ(values(table.pFPSSpecD1Array()), range(1, 6));

  // The D1 rule: bit set gives the full list, else the reduced one, the
  // choose-all row always the reduced one; the value is the list's maximum.
  StreamTableSetup s = setup(Stream::Master, 4);
  s.spec.bSupport = 1;
  // Bits 0 and 2 are set, so channel 0 has 1 to 25 at D1, while channel 1, whose bit is clear,
  // drops to 1 to 6 and from rate 10 to 6.
  s.spec.videoSizeD1ChnnBits = 0b0101;
  table.build(s, caps.make(), records(4, CIF, 10));
  table.chooseResolution(0, D1);
  EXPECT_EQ(values(table.row(0).rate.items()), range(1, 25));
  table.chooseResolution(1, D1);
  EXPECT_EQ(values(table.row(1).rate.items()), range(1, 6));
  EXPECT_EQ(table.row(1).rate.longValue(), 6);
  // All bits are set, so the reduced list can only come from this being the choose-all row.
  s.spec.videoSizeD1ChnnBits = ~0ull;
  table.build(s, caps.make(), records(4, CIF, 10));
  table.setChooseAll(true);
  table.chooseResolution(StreamEncodeTable::kChooseAll, D1);
  EXPECT_EQ(values(table.row(StreamEncodeTable::kChooseAll).rate.items()), range(1, 6));
  // Back to CIF: the full list, the rate kept (6 is in it).
  table.chooseResolution(StreamEncodeTable::kChooseAll, CIF);
  EXPECT_EQ(values(table.row(StreamEncodeTable::kChooseAll).rate.items()), range(1, 25));
  EXPECT_EQ(table.row(StreamEncodeTable::kChooseAll).rate.longValue(), 6);

  // Without the rule D1 is as CIF; QCIF and HD1 keep the list as it is.
  table.build(setup(Stream::Master, 4), caps.make(), records(4, CIF, 10));
  table.chooseResolution(2, D1);
  EXPECT_EQ(values(table.row(2).rate.items()), range(1, 25));
  EXPECT_EQ(table.row(2).rate.longValue(), 10);
}

TEST(StreamEncodeTable, BudgetProductTypeLists) {
  struct Case {
    bool pal;
    uint32_t resolution;
    int64_t max;
  };
  for (const Case& c : {Case{true, P1080, 15}, Case{true, P720, 25}, Case{false, P720, 30}, Case{false, P1080, 15}}) {
    SCOPED_TRACE(c.resolution);
    Caps caps;
    caps.ratePal = caps.rateNtsc = 400;
    caps.totalPal = caps.totalNtsc = 10000;
    StreamTableSetup s = setup(Stream::Master, 4, c.pal);
    s.productType = 10672;
    StreamEncodeTable table;
    table.build(s, caps.make(), records(4, CIF, 5));
    table.chooseResolution(1, c.resolution);
    EXPECT_EQ(values(table.row(1).rate.items()), range(1, c.max));
    // The rate starts at 5, which the new list also has, but changing lists here moves it to the
    // maximum instead of keeping it.
    EXPECT_EQ(table.row(1).rate.longValue(), c.max);
    // The other rows, and the list later rows are built with, keep 1 .. P.
    EXPECT_EQ(values(table.row(0).rate.items()), range(1, c.pal ? 25 : 30));
    EXPECT_EQ(values(table.pFPSArray()), range(1, c.pal ? 25 : 30));
  }
  // On another product type 1080P leaves the list as it is; the sub stream
  // never changes its list on a resolution change.
  Caps caps;
  caps.totalPal = 10000;
  for (Stream stream : {Stream::Master, Stream::Sub}) {
    StreamTableSetup s = setup(stream, 4);
    // Each stream lacks one condition: the sub stream has the product type that changes lists on
    // the master, and the master has another type.
    s.productType = stream == Stream::Sub ? 10672 : 10600;
    StreamEncodeTable table;
    table.build(s, caps.make(), records(4, CIF, 5));
    table.chooseResolution(0, P1080);
    EXPECT_EQ(values(table.row(0).rate.items()), range(1, 25));
    EXPECT_EQ(table.row(0).rate.longValue(), 5);
  }
}

TEST(StreamEncodeTable, HdChipRowsAndConfigureAll) {
  Caps caps;
  caps.configureAll = 1;
  StreamTableSetup s = setup(Stream::Master, 8);
  s.hdChip = true;
  auto recs = records(8, D1, 10);
  recs[2].resolution = P1080;
  StreamEncodeTable table;
  table.build(s, caps.make(), recs);
  // What is offered depends on the channel here: channel 2 has 720P and 1080P, channel 5 only D1,
  // and the choose-all row still has all seven.
  EXPECT_EQ(values(table.row(2).resolution.items()), (std::vector<int64_t>{P720, P1080}));
  EXPECT_EQ(table.row(2).resolution.title(), "1080P");
  EXPECT_EQ(table.row(0).resolution.title(), "720P");  // D1 is not offered: the first item
  EXPECT_EQ(values(table.row(5).resolution.items()), (std::vector<int64_t>{D1}));
  EXPECT_EQ(values(table.row(StreamEncodeTable::kChooseAll).resolution.items()).size(), 7u);
  for (int c = 0; c < 8; ++c) EXPECT_FALSE(table.row(c).resolution.enabled);
  // Without hdChip and configureAll, switching choose-all off gives the channel rows back their
  // resolution choice; here it has to stay off while the rate comes back.
  table.setChooseAll(false);
  EXPECT_FALSE(table.row(0).resolution.enabled);
  EXPECT_TRUE(table.row(0).rate.enabled);
}

TEST(StreamEncodeTable, ChooseAllTogglesAndTheQualityRule) {
  Caps caps;
  auto recs = records(2, CIF, 10);
  recs[1].encodeType = 2;
  for (Stream stream : {Stream::Master, Stream::Sub}) {
    SCOPED_TRACE(stream == Stream::Master ? "master" : "sub");
    StreamEncodeTable table;
    table.build(setup(stream, 2), caps.make(), recs);
    EXPECT_TRUE(table.row(0).quality.enabled);
    EXPECT_FALSE(table.row(1).quality.enabled);
    EXPECT_EQ(table.row(0).rate.enabled, stream == Stream::Master);
    table.setChooseAll(true);
    EXPECT_FALSE(table.row(0).resolution.enabled);
    EXPECT_FALSE(table.row(0).rate.enabled);
    EXPECT_TRUE(table.row(StreamEncodeTable::kChooseAll).rate.enabled);
    table.chooseEncode(StreamEncodeTable::kChooseAll, 2);
    EXPECT_FALSE(table.row(StreamEncodeTable::kChooseAll).quality.enabled);
    // Switching back must apply each row's own rules instead of enabling everything: row 1 has
    // encode type 2, so its quality stays off, and the sub stream's channel rates stay off.
    table.setChooseAll(false);
    EXPECT_TRUE(table.row(0).resolution.enabled);
    EXPECT_EQ(table.row(0).rate.enabled, stream == Stream::Master);
    EXPECT_FALSE(table.row(1).quality.enabled);
    EXPECT_FALSE(table.row(StreamEncodeTable::kChooseAll).resolution.enabled);
    table.chooseEncode(1, 1);
    EXPECT_TRUE(table.row(1).quality.enabled);
  }
}

TEST(StreamEncodeTable, SaveBlocks) {
  Caps caps;
  caps.totalPal = 1000;
  StreamEncodeTable table;
  auto recs = records(8, CIF, 10);
  for (int c = 0; c < 8; ++c) recs[static_cast<size_t>(c)].rate = static_cast<uint8_t>(c + 1);
  table.build(setup(Stream::Master, 8), caps.make(), recs);
  auto block = table.saveBlock();
  ASSERT_TRUE(block);
  // 12 bytes of head, 8 of item header, 8 records of 12 and a closing word of 4: 12 + 8 + 96 + 4 =
  // 120.
  ASSERT_EQ(block->size(), 120u);
  EXPECT_EQ(TestBytes::get32(*block, 0), 12u);
  EXPECT_EQ(TestBytes::get32(*block, 4), 1u);
  EXPECT_EQ(TestBytes::get32(*block, 8), 3u);
  EXPECT_EQ(TestBytes::get16(*block, 12), 1025u);
  EXPECT_EQ(TestBytes::get16(*block, 14), 8u);
  EXPECT_EQ(TestBytes::get16(*block, 16), 96u);
  EXPECT_EQ(TestBytes::get16(*block, 18), 12u);
  // Channel 5 was given rate 6. Its bitrate 1024 is 0x400, written low byte first as 0, 4, 0, 0.
  // The record begins at 20 + 5 * 12 = 80.
  const std::vector<uint8_t> record5{CIF, 6, 1, 4, 0, 0, 0, 0, 0, 4, 0, 0};
  EXPECT_EQ(std::vector<uint8_t>(block->begin() + 20 + 60, block->begin() + 20 + 72), record5);
  EXPECT_EQ(TestBytes::get32(*block, 116), 0u);

  // Choose-all: the row's five values for every channel.
  table.setChooseAll(true);
  table.chooseResolution(StreamEncodeTable::kChooseAll, HD1);
  table.chooseRate(StreamEncodeTable::kChooseAll, 12);
  table.chooseEncode(StreamEncodeTable::kChooseAll, 2);
  table.chooseQuality(StreamEncodeTable::kChooseAll, 6);
  table.chooseBitrate(StreamEncodeTable::kChooseAll, 2048);
  for (const auto& r : table.savedRecords()) EXPECT_EQ(r, (_encode_info{HD1, 12, 2, 6, 0, 2048}));
  // The choose-all values go only into the saved records; channel 3 still shows its own rate, 4.
  EXPECT_EQ(table.row(3).rate.longValue(), 4);

  // Without the Encode and Bitrate columns those two fields are 0.
  StreamTableSetup s = setup(Stream::Sub, 3);
  s.showEncodeAndBitrate = false;
  table.build(s, caps.make(), records(3, CIF, 10));
  block = table.saveBlock();
  ASSERT_TRUE(block);
  EXPECT_EQ(block->size(), 60u);
  EXPECT_EQ(TestBytes::get16(*block, 12), 1026u);
  for (const auto& r : table.savedRecords()) {
    EXPECT_EQ(r.encodeType, 0);
    EXPECT_EQ(r.hBitStream, 0u);
    EXPECT_EQ(r.quality, 4);
  }
}

TEST(StreamEncodeTable, RefillTakesTheRecordsAndChecksChannelZero) {
  Caps caps;
  StreamEncodeTable table;
  table.build(setup(Stream::Master, 4), caps.make(), records(4, CIF, 10));
  auto defaults = records(4, CIF, 25);
  // D1 at 25 costs 100 on top of the others' 75, so the refilled records overrun the total of 100.
  defaults[0].resolution = D1;
  table.refill(defaults);
  EXPECT_EQ(table.row(1).rate.longValue(), 25);
  EXPECT_EQ(table.row(0).rate.longValue(), 6);  // (100 - 75) / 4
  EXPECT_TRUE(table.takeAutoChangeTip());
  EXPECT_EQ(table.resourceText(), resource(1));
}

// Bad capability values and records: defined selectors and defined bytes.
TEST(StreamEncodeTable, BadInputTable) {
  struct Case {
    const char* name;
    Caps caps;
    int channels;
    _encode_info record;
    size_t rows;
    _encode_info saved;
  };
  Caps empty;
  empty.encode = empty.quality = empty.bitrate = {};
  Caps one;
  one.encode = words({0});
  one.quality = words({4});
  one.bitrate = words({1024});
  Caps lowRate;
  lowRate.defaultPal = 3;
  Caps noResolutions;
  noResolutions.resolutions = 0;
  Caps zeroBudget;
  zeroBudget.totalPal = 0;
  Caps huge;
  huge.defaultPal = huge.ratePal = 0xFFFFFFFF;
  huge.totalPal = 0x80000000;
  // Two rules decide the saved value. Where a list is empty, the device's value is kept, as with
  // 777 or with CIF when no resolutions are offered. Where a list has choices but not this value,
  // the first one is taken: 0x80 becomes QCIF, and rate 0 or 255 becomes 1. Rate 255 stays with
  // the huge default, as the list then reaches it. Channels above 32 are dropped.
  const Case cases[] = {
      {"arrays absent keep the device's values", empty, 4, {CIF, 10, 2, 5, 0, 777}, 4, {CIF, 10, 2, 5, 0, 777}},
      {"arrays of one entry", one, 4, {CIF, 10, 2, 5, 0, 777}, 4, {CIF, 10, 2, 5, 0, 777}},
      {"P below 4", lowRate, 4, {CIF, 2, 1, 4, 0, 1024}, 4, {CIF, 2, 1, 4, 0, 1024}},
      {"no resolutions offered", noResolutions, 4, {CIF, 10, 1, 4, 0, 1024}, 4, {CIF, 10, 1, 4, 0, 1024}},
      {"budget of 0", zeroBudget, 4, {CIF, 10, 1, 4, 0, 1024}, 4, {CIF, 10, 1, 4, 0, 1024}},
      {"unoffered resolution", Caps{}, 4, {0x80, 10, 1, 4, 0, 1024}, 4, {QCIF, 10, 1, 4, 0, 1024}},
      {"multi-bit resolution", Caps{}, 4, {CIF | D1, 10, 1, 4, 0, 1024}, 4, {QCIF, 10, 1, 4, 0, 1024}},
      {"resolution 0", Caps{}, 4, {0, 10, 1, 4, 0, 1024}, 4, {QCIF, 10, 1, 4, 0, 1024}},
      {"rate 0", Caps{}, 4, {CIF, 0, 1, 4, 0, 1024}, 4, {CIF, 1, 1, 4, 0, 1024}},
      {"rate 255", Caps{}, 4, {CIF, 255, 1, 4, 0, 1024}, 4, {CIF, 1, 1, 4, 0, 1024}},
      {"huge capability values", huge, 4, {CIF, 255, 1, 4, 0, 1024}, 4, {CIF, 255, 1, 4, 0, 1024}},
      {"no channels", Caps{}, 0, {CIF, 10, 1, 4, 0, 1024}, 0, {}},
      {"40 channels", Caps{}, 40, {CIF, 1, 1, 4, 0, 1024}, 32, {CIF, 1, 1, 4, 0, 1024}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (Stream stream : {Stream::Master, Stream::Sub}) {
      StreamEncodeTable table;
      // There are 40 records whatever the channel count, so the number of rows has to come from
      // channelCount and its limit, not from this list.
      table.build(setup(stream, c.channels), c.caps.make(), std::vector<_encode_info>(40, c.record));
      table.setChooseAll(true);
      table.chooseResolution(StreamEncodeTable::kChooseAll, D1);
      table.setChooseAll(false);
      // Channel 0 is changed on purpose, so the untouched channel 1 is the one compared below.
      // With no channels, these calls name a row that does not exist, and the saved list must
      // still come out empty.
      table.chooseResolution(0, CIF);
      table.chooseRate(0, c.record.rate);
      const auto saved = table.savedRecords();
      ASSERT_EQ(saved.size(), c.rows);
      if (c.rows > 1) {
        EXPECT_EQ(saved[1], c.saved);
      }
      const auto block = table.saveBlock();
      ASSERT_TRUE(block);
      EXPECT_EQ(block->size(), 24 + 12 * c.rows);
      // A record holds the rate in one byte, so a longer list would offer rates that cannot be
      // saved; even a default of 0xFFFFFFFF must not get past 255.
      EXPECT_LE(values(table.pFPSArray()).size(), 255u);
    }
  }
}
