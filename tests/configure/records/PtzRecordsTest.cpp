// The PTZ page's records: the serial lines (item 515) and their save, the
// preset and cruise records of the advanced save, the pad's commands and
// the preset list's edits.
#include <gtest/gtest.h>

#include "PtzTestRecords.h"
#include "configure/records/PtzAdvancedSave.h"
#include "configure/records/PtzLists.h"
#include "configure/records/PtzPadTable.h"
#include "configure/records/PtzPresetEdits.h"
#include "configure/records/PtzSerialTable.h"
#include "configure/records/_ptz_preset_info.h"

using namespace configure;

namespace {
// Each record is baud rate, protocol, address and enable flag, one byte each. The values vary with
// the channel so that a shifted record or a swapped field shows: channel 13 gives 13, 1, 23, 1.
std::vector<uint8_t> serialRecords(int n) {
  TestBytes b;
  for (int c = 0; c < n; ++c) b.u8(c % 14).u8(c % 3).u8(c + 10).u8(c % 2);
  return b.b;
}
}  // namespace

// ---- item 515

TEST(PtzSerialTable, ReadsWholeRecordsUpToThirtyTwo) {
  struct Case {
    const char* what;
    int itemId;
    size_t bytes;
    bool taken;
    int channelsFilled;
  };
  // Whether a reply is taken depends on the item id, not on its bytes: three bytes of item 515 are
  // taken and fill nothing. Ten bytes are two records and 2 bytes dropped; 160 bytes are 40
  // records, of which the last 8 find no channel.
  const Case cases[] = {
      {"three bytes fill nothing", 515, 3, true, 0},
      {"two records and a piece", 515, 10, true, 2},
      {"forty records keep thirty-two", 515, 160, true, 32},
      {"another item is not taken", 516, 16, false, 0},
  };
  for (const Case& c : cases) {
    PtzSerialTable table;
    const auto records = serialRecords(40);
    EXPECT_EQ(table.read(c.itemId, std::span<const uint8_t>(records).first(c.bytes)), c.taken) << c.what;
    for (int ch = 0; ch < PtzSerialTable::kMaxChannels; ++ch) {
      const auto& info = table.at(ch);
      if (ch < c.channelsFilled) {
        EXPECT_EQ(info.devAddr, ch + 10) << c.what << " channel " << ch;
        EXPECT_EQ(info.baudRate, ch % 14) << c.what;
        EXPECT_EQ(info.protocol, ch % 3) << c.what;
        EXPECT_EQ(info.bEnable, ch % 2) << c.what;
      } else {
        // Channels the reply does not reach keep the default record.
        EXPECT_EQ(info, _ptz_serial_info{}) << c.what << " channel " << ch;
      }
    }
  }
  PtzSerialTable table;
  // A channel outside 0 to 31 is answered with a default record, so callers need no range check of
  // their own.
  EXPECT_EQ(table.at(32), _ptz_serial_info{});
  EXPECT_EQ(table.at(-1), _ptz_serial_info{});
}

TEST(PtzSerialTable, ShortReplyKeepsTheChannelsItDoesNotReach) {
  PtzSerialTable table;
  const auto four = serialRecords(4);
  table.read(515, four);
  // The bytes are in record order: baud rate 7, protocol 1, address 99, enabled. They cover
  // channel 0 alone.
  const std::vector<uint8_t> one = {7, 1, 99, 1};
  table.read(515, one);
  EXPECT_EQ(table.at(0), (_ptz_serial_info{7, 1, 99, 1}));
  // Channel 3 still has 3 + 10 = 13 from the first reply, because a read overwrites only the
  // channels it carries.
  EXPECT_EQ(table.at(3).devAddr, 13);
}

TEST(PtzSerialTable, SaveBlocks) {
  using Row = PtzSerialTable::Row;
  using All = PtzSerialTable::AllRow;
  // A row gives the enable flag, the address as text, the baud rate and the protocol, which is not
  // the order of the bytes: {true, "1", 6, 0} is written as 6, 0, 1, 1.
  const std::vector<Row> rows = {{true, "1", 6, 0}, {false, "2", 7, 1}, {true, "255", 13, 1}, {false, "0", 0, 0}};
  struct Case {
    const char* what;
    std::vector<Row> rows;
    All all;
    std::vector<uint8_t> records;
  };
  // With choose-all on, flag, baud rate and protocol come from the All row, and only the address
  // stays the row's own: {false, "2", 7, 1} under {true, true, 7, 9} becomes 7, 9, 2, 1. A missing
  // protocol in the All row writes 0 even where the row has 1.
  const Case cases[] = {
      {"each row its own", rows, All{}, {6, 0, 1, 1, 7, 1, 2, 0, 13, 1, 255, 1, 0, 0, 0, 0}},
      {"choose-all keeps each address",
       rows,
       All{true, true, 7, 9},
       {7, 9, 1, 1, 7, 9, 2, 1, 7, 9, 255, 1, 7, 9, 0, 1}},
      {"choose-all off", rows, All{true, false, 3, 2}, {3, 2, 1, 0, 3, 2, 2, 0, 3, 2, 255, 0, 3, 2, 0, 0}},
      {"no protocol list writes 0", {{true, "5", 6, std::nullopt}}, All{}, {6, 0, 5, 1}},
      {"no protocol list with choose-all", {{true, "5", 6, 1}}, All{true, true, 6, std::nullopt}, {6, 0, 5, 1}},
      {"no channels", {}, All{}, {}},
  };
  for (const Case& c : cases) {
    const auto save = PtzSerialTable::saveBlock(c.rows, c.all);
    ASSERT_FALSE(save.addressNil) << c.what;
    ASSERT_TRUE(save.block) << c.what;
    const auto n = static_cast<uint32_t>(c.rows.size());
    TestBytes expected;
    // A 12-byte header and one 8-byte entry of id, count, byte length and record size come before
    // the records. Without channels the block still exists, with a count of 0 and 20 bytes in all.
    expected.u32(12).u32(1).u32(3).u16(515).u16(n).u16(4 * n).u16(4);
    expected.b.insert(expected.b.end(), c.records.begin(), c.records.end());
    EXPECT_EQ(*save.block, expected.b) << c.what;
    EXPECT_EQ(save.block->size(), 20 + 4 * c.rows.size()) << c.what;
  }
}

TEST(PtzSerialTable, EmptyAddressRefusesTheSave) {
  using Row = PtzSerialTable::Row;
  // One empty address among good ones refuses the whole save. Choose-all makes no difference,
  // since addresses are taken from the rows either way.
  const std::vector<Row> rows = {{true, "1", 6, 0}, {true, "", 6, 0}, {true, "3", 6, 0}};
  for (bool all : {false, true}) {
    const auto save = PtzSerialTable::saveBlock(rows, {all, true, 6, 0});
    EXPECT_TRUE(save.addressNil) << all;
    EXPECT_FALSE(save.block) << all;
  }
}

// ---- the preset record

TEST(PtzPresetRecord, NumberFlagAndNameAsWritten) {
  struct Case {
    const char* what;
    int index;
    bool enable;
    std::string name;
    std::vector<uint8_t> head;
    std::string written;
  };
  const std::string e = "\xC3\xA9";  // one character of two bytes
  // The name field has 36 bytes and the last stays zero, which leaves 35 for text. 34 letters and
  // a two-byte character make 36: a cut at 35 would split the character, so 34 bytes remain. After
  // 33 letters the same character ends at 35 and stays, and only the "b" is lost. Numbers keep
  // their low 16 bits, low byte first: 0x12345 becomes 0x45, 0x23.
  const Case cases[] = {
      {"plain", 5, true, "gate", {5, 0, 1, 0}, "gate"},
      {"number above a byte", 300, false, "", {0x2C, 1, 0, 0}, ""},
      {"number beyond 16 bits keeps its low bits", 0x12345, true, "x", {0x45, 0x23, 1, 0}, "x"},
      {"36 bytes keep 35", 1, true, std::string(36, 'n'), {1, 0, 1, 0}, std::string(35, 'n')},
      {"a cut inside a character steps back", 1, true, std::string(34, 'a') + e, {1, 0, 1, 0}, std::string(34, 'a')},
      {"a character ending at 35 stays", 1, true, std::string(33, 'a') + e + "b", {1, 0, 1, 0},
       std::string(33, 'a') + e},
  };
  for (const Case& c : cases) {
    device::PresetAtom atom;
    atom.setM_iPresetIndex(c.index);
    atom.setM_bPresetEnable(c.enable);
    atom.setM_strPresetName(c.name);
    std::vector<uint8_t> out;
    device::LittleEndian::Writer writer(out);
    _ptz_preset_info::of(atom).encode(writer);
    ASSERT_EQ(out.size(), 40u) << c.what;
    EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 4), c.head) << c.what;
    TestBytes name;
    name.text(c.written, 36);
    EXPECT_EQ(std::vector<uint8_t>(out.begin() + 4, out.end()), name.b) << c.what;
    // Written names end in a zero even when cut, although PtzLists also reads names that fill all
    // 36 bytes.
    EXPECT_EQ(out[39], 0) << c.what;
  }
}

// ---- the advanced save

namespace {
// One item entry of a block, its 16-bit fields widened so that lists of entries compare directly.
struct PtzHead {
  uint32_t id, count, length, element;
  bool operator==(const PtzHead&) const = default;
};
// Reads the number of entries at byte 4, then that many 8-byte entries from byte 12 on. It trusts
// the block to be long enough, so callers assert first that there is one.
std::vector<PtzHead> heads(const std::vector<uint8_t>& block) {
  std::vector<PtzHead> out;
  const uint32_t n = TestBytes::get32(block, 4);
  for (uint32_t i = 0; i < n; ++i) {
    const size_t at = 12 + 8 * i;
    out.push_back({TestBytes::get16(block, at), TestBytes::get16(block, at + 2), TestBytes::get16(block, at + 4),
                   TestBytes::get16(block, at + 6)});
  }
  return out;
}
}  // namespace

TEST(PtzAdvancedSave, EmptyChannelsGiveHeadsOnly) {
  PtzLists lists;
  const auto block = PtzAdvancedSave::block(lists, 4);
  ASSERT_TRUE(block);
  // Four channels give a preset and a cruise entry each: 12 + 8 * 8 = 76 bytes. Entries are
  // written for channels never read as well, with the preset entries of all channels ahead of the
  // cruise entries.
  ASSERT_EQ(block->size(), 76u);
  EXPECT_EQ(TestBytes::get32(*block, 0), 12u);
  EXPECT_EQ(TestBytes::get32(*block, 4), 8u);
  EXPECT_EQ(TestBytes::get32(*block, 8), 3u);
  const std::vector<PtzHead> expected = {{0xF800, 0, 0, 40}, {0xF801, 0, 0, 40}, {0xF802, 0, 0, 40}, {0xF803, 0, 0, 40},
                                      {0xF840, 0, 0, 48}, {0xF841, 0, 0, 48}, {0xF842, 0, 0, 48}, {0xF843, 0, 0, 48}};
  EXPECT_EQ(heads(*block), expected);

  const auto none = PtzAdvancedSave::block(lists, 0);
  ASSERT_TRUE(none);
  TestBytes head;
  head.u32(12).u32(0).u32(3);
  EXPECT_EQ(*none, head.b);
  // A negative channel count gives the same bare header as 0.
  EXPECT_EQ(PtzAdvancedSave::block(lists, -3), none);
  // Two entries for each of 40 channels: the save sets no limit of four or 32 channels of its own.
  EXPECT_EQ(heads(*PtzAdvancedSave::block(lists, 40)).size(), 80u);
}

TEST(PtzAdvancedSave, CruisesNumberedByPlaceWithTheirPoints) {
  PtzLists lists;
  TestBytes p;
  // The second preset is written out by hand to put a 1 into its fourth byte, which preset() fills
  // with 0. The save does not carry that byte over and writes 0 there.
  preset(p, 300, 1, "far").u16(2).u8(0).u8(1).text("near", 36);
  lists.readPresets(1, p.b, 2);
  // Cruise 3's points lie after cruise 7's.
  TestBytes c;
  cruiseHead(c, 3, 2, "first", 96 + 4);
  cruiseHead(c, 7, 1, "second", 96);
  c.u8(9).u8(8).u16(60).u8(44).u8(1).u16(5).u8(2).u8(3).u16(10);
  lists.readCruises(1, c.b, 2);
  // The view points at the lists' own cruises, so the edit below is what the save reads.
  auto cruises = lists.GetChannelCruiseAtomArray(1);
  // A point on preset 300 is written as its low byte.
  cruises[0]->m_PresetArray()[0].setM_iPresetIndex(300);

  const auto block = PtzAdvancedSave::block(lists, 2);
  ASSERT_TRUE(block);
  const auto& b = *block;
  // Channel 1's presets are 2 * 40 = 80 bytes. Its cruises are two heads and three points, 2 * 48
  // + 3 * 4 = 108.
  const std::vector<PtzHead> expected = {
      {0xF800, 0, 0, 40}, {0xF801, 2, 80, 40}, {0xF840, 0, 0, 48}, {0xF841, 2, 96 + 12, 48}};
  EXPECT_EQ(heads(b), expected);
  ASSERT_EQ(b.size(), 12 + 32 + 80 + 108u);
  // The data begins behind the header and four entries, 12 + 4 * 8 = 44. Channel 0 has no bytes,
  // so channel 1's presets come first.
  size_t at = 44;
  TestBytes presets;
  preset(presets, 300, 1, "far").u16(2).u16(0).text("near", 36);
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + at, b.begin() + at + 80), presets.b);
  at += 80;
  TestBytes cruise;
  // The offsets are computed anew from the cruise order: the first cruise's two points start at
  // 96, the second's at 96 + 2 * 4 = 104, though they were read the other way round. The heads
  // carry the places 0 and 1 in place of 3 and 7.
  cruiseHead(cruise, 0, 2, "first", 96);
  cruiseHead(cruise, 1, 1, "second", 104);
  // Preset 300 is 0x012C, and its low byte is 44.
  cruise.u8(44).u8(1).u16(5).u8(2).u8(3).u16(10).u8(9).u8(8).u16(60);
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + at, b.end()), cruise.b);
  // The objects keep the numbers they had.
  EXPECT_EQ(cruises[0]->m_iCruiseIndex(), 3);
  EXPECT_EQ(cruises[1]->m_iCruiseIndex(), 7);
}

TEST(PtzAdvancedSave, LowBytesOfEveryPointField) {
  PtzLists lists;
  TestBytes c;
  cruiseHead(c, 0, 1, "x", 48);
  c.u8(1).u8(1).u16(1);
  lists.readCruises(0, c.b, 1);
  auto& point = lists.GetChannelCruiseAtomArray(0)[0]->m_PresetArray()[0];
  // The setters accept values wider than the record's fields; the cut happens on writing: 0x1FF to
  // 0xFF, 0x102 to 0x02, and 0x12345 to its low 16 bits.
  point.setM_iPresetIndex(0x1FF);
  point.setM_iWellSpeed(0x102);
  point.setM_iWellTime(0x12345);
  const auto block = PtzAdvancedSave::block(lists, 1);
  ASSERT_TRUE(block);
  // With one channel and one cruise, the point is the last thing in the block.
  const std::vector<uint8_t> tail(block->end() - 4, block->end());
  EXPECT_EQ(tail, (std::vector<uint8_t>{0xFF, 0x02, 0x45, 0x23}));
}

TEST(PtzAdvancedSave, AChannelBeyondTheItemLengthsSpoilsTheSave) {
  struct Case {
    const char* what;
    int presets;
    int cruises;
    int pointsEach;
    bool saved;
  };
  // An item's length is a 16-bit field. 1638 * 40 = 65,520 fits and 1639 * 40 = 65,560 does not.
  // (65535 - 48) / 4 is 16,371 points, which with the head make 65,532 bytes; one more gives
  // 65,536. 1400 heads alone are 67,200.
  const Case cases[] = {
      {"1638 presets fill one item", 1638, 0, 0, true},
      {"1639 presets do not fit", 1639, 0, 0, false},
      {"cruise data of 65,535 bytes fit", 0, 1, (65535 - 48) / 4, true},
      {"cruise data past 65,535 bytes", 0, 1, (65535 - 48) / 4 + 1, false},
      {"many cruises past the length", 0, 1400, 0, false},
  };
  for (const Case& c : cases) {
    PtzLists lists;
    TestBytes p;
    for (int k = 0; k < c.presets; ++k) preset(p, static_cast<uint16_t>(k), 1, "p");
    lists.readPresets(1, p.b, c.presets);
    TestBytes cr;
    for (int k = 0; k < c.cruises; ++k) cruiseHead(cr, k, static_cast<uint32_t>(c.pointsEach), "c", 48 * c.cruises);
    for (int k = 0; k < c.pointsEach; ++k) cr.u8(1).u8(1).u16(5);
    lists.readCruises(1, cr.b, c.cruises);
    // Channel 0 is empty and would fit, yet one oversized item leaves no block at all. The lists
    // themselves take such data in; the limit belongs to the save.
    EXPECT_EQ(PtzAdvancedSave::block(lists, 2).has_value(), c.saved) << c.what;
  }
}

// ---- the pad

TEST(PtzPadTable, EveryKeySendsItsCommandThenStop) {
  struct Case {
    int tag;
    const char* image;
    int command;
  };
  // Tags run across the pad row by row while commands follow another order, so the pairs have to
  // be listed. The add and sub images serve three pairs of keys, which is why the tag and not the
  // image tells keys apart.
  const Case cases[] = {
      {1600, "ptz_up.png", 3},        {1601, "ptz_left_up.png", 5}, {1602, "ptz_right_up.png", 7},
      {1603, "ptz_left.png", 1},      {1604, "ptz_stop.png", 0},    {1605, "ptz_right.png", 2},
      {1606, "ptz_left_down.png", 6}, {1607, "ptz_right_down.png", 8}, {1608, "ptz_down.png", 4},
      {1609, "add.png", 9},           {1610, "sub.png", 10},        {1611, "add.png", 11},
      {1612, "sub.png", 12},          {1613, "add.png", 13},        {1614, "sub.png", 14},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PtzPadTable::image(c.tag), QString::fromLatin1(c.image)) << c.tag;
    EXPECT_EQ(PtzPadTable::press(c.tag), (PtzPadTable::Send{c.command, 0})) << c.tag;
    // A preset chosen in the dialog does not reach the keys.
    EXPECT_EQ(PtzPadTable::press(c.tag, 9), (PtzPadTable::Send{c.command, 0})) << c.tag;
  }
  // Tag 1615 is the one that needs the chosen preset: with 5 it sends command 16 and 5, and
  // without one it sends nothing.
  EXPECT_EQ(PtzPadTable::press(1615, 5), (PtzPadTable::Send{16, 5}));
  EXPECT_EQ(PtzPadTable::press(1615), std::nullopt);
  // Tags on either side of the table give the same command 0 as the stop key.
  EXPECT_EQ(PtzPadTable::press(1599), (PtzPadTable::Send{0, 0}));
  EXPECT_EQ(PtzPadTable::press(1616), (PtzPadTable::Send{0, 0}));
  EXPECT_TRUE(PtzPadTable::image(1615).isEmpty());
  // A release sends command 0 for 3 and for 0 alike; only -1 sends nothing.
  EXPECT_EQ(PtzPadTable::release(3), (PtzPadTable::Send{0, 0}));
  EXPECT_EQ(PtzPadTable::release(0), (PtzPadTable::Send{0, 0}));
  EXPECT_EQ(PtzPadTable::release(-1), std::nullopt);
}

// ---- the preset list's edits

TEST(PtzPresetEdits, RowsGoToTheChannelsPresetsInListOrder) {
  PtzLists lists;
  TestBytes a, b;
  preset(a, 4, 0, "a0");
  // The numbers 7 and 2 are out of order on purpose: pairing rows by preset number would give
  // another result than pairing them by place.
  preset(b, 7, 1, "b0");
  preset(b, 2, 1, "b1");
  lists.readPresets(0, a.b, 1);
  lists.readPresets(1, b.b, 2);
  // Row k goes to the channel's k-th preset. Channel 1 has two, so the third row is dropped and no
  // preset is added. Name and flag change, while the number stays, as 7 does below.
  PtzPresetEdits::apply(lists, 1, {{false, "gate"}, {true, "yard"}, {true, "beyond"}});
  const auto& all = lists.m_PtzPointArray();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].m_strPresetName(), "a0");
  EXPECT_EQ(all[1].m_strPresetName(), "gate");
  EXPECT_FALSE(all[1].m_bPresetEnable());
  EXPECT_EQ(all[1].m_iPresetIndex(), 7);
  EXPECT_EQ(all[2].m_strPresetName(), "yard");
  EXPECT_TRUE(all[2].m_bPresetEnable());
  // A channel without presets takes no rows, and the list keeps its three.
  PtzPresetEdits::apply(lists, 5, {{true, "none"}});
  EXPECT_EQ(lists.m_PtzPointArray().size(), 3u);
}
