// The basic and live settings: what replies give, what saves send, byte for
// byte; the entries the basic page offers.
#include <gtest/gtest.h>

#include "TestBytes.h"
#include "configure/records/BasicChoices.h"
#include "configure/records/BasicSettings.h"
#include "configure/records/LiveSettings.h"

using configure::BasicChoices;
using configure::BasicSettings;
using configure::LiveSettings;

namespace {

// The number of items is at offset 4. The heads start at offset 12 and take 8 bytes each, with the
// id in the first two.
std::vector<int> headIds(const std::vector<uint8_t>& block) {
  std::vector<int> ids;
  const uint32_t n = TestBytes::get32(block, 4);
  for (uint32_t i = 0; i < n; ++i) ids.push_back(static_cast<int>(TestBytes::get16(block, 12 + 8 * i)));
  return ids;
}

}  // namespace

TEST(BasicSettings, QueryAsksTheDeviceIdTwiceAndFifteenIdsInAll) {
  const QList<int> ids = BasicSettings::queryList();
  // 271 and 273 are asked here but appear in none of the save blocks below, so they are only ever
  // read.
  EXPECT_EQ(ids, (QList<int>{258, 258, 259, 260, 261, 266, 267, 269, 270, 271, 272, 273, 274, 276, 280}));
}

TEST(BasicSettings, RepliesFillTheirFieldsAndShortItemsAreIgnored) {
  BasicSettings s;
  EXPECT_TRUE(s.read(258, TestBytes().u32(7).b));
  EXPECT_TRUE(s.read(258, TestBytes().u32(9).b)) << "the last 258 counts";
  EXPECT_EQ(s.m_lDeviceID, 9u);
  // Three bytes do not make a word, so the read is refused and the field keeps its initial 0.
  EXPECT_FALSE(s.read(274, TestBytes().u8(1).u8(2).u8(3).b));
  EXPECT_EQ(s.m_lScreenSaveTime, 0u);
  EXPECT_TRUE(s.read(272, TestBytes().u32(0x55).u32(1).b));
  EXPECT_EQ(s.m_lSystemTimeFirst, 0x55u);
  EXPECT_EQ(s.m_lOSDEnable, 1u);
  // The item is refused as a whole: its one word is not stored, and the flag from the earlier
  // answer stays on.
  EXPECT_FALSE(s.read(272, TestBytes().u32(0).b)) << "272 needs 8 bytes";
  EXPECT_EQ(s.m_lOSDEnable, 1u);
  EXPECT_TRUE(s.read(259, TestBytes().text(std::string(36, 'N'), 36).b));
  EXPECT_EQ(s.m_strDeviceName, QString(36, 'N')) << "a name without a zero byte is its 36 bytes";
  // A name item must bring its full 36 bytes, so 20 bytes are refused even though the text in them
  // is complete.
  EXPECT_FALSE(s.read(259, TestBytes().text("short", 20).b));
  EXPECT_EQ(s.m_strDeviceName.size(), 36);
  EXPECT_FALSE(s.read(268, TestBytes().u32(1).b));
}

TEST(BasicSettings, SaveBlocksCarryTheOptionalItemsInTheirPlaces) {
  struct Case {
    bool format, output;
    size_t size;
    std::vector<int> ids;
  };
  const std::vector<int> base = {258, 259, 261, 266, 267, 269, 270, 272, 274, 280};
  // The ten fixed items take 12 + 10 * 8 bytes of header and heads, then 76 of data: 36 for the
  // name, 8 for item 272 and 4 for each of the other eight, 168 in all. An optional item adds an
  // 8-byte head and a 4-byte word, so both give 192. They go in by ascending id and not at the
  // end.
  const Case cases[] = {
      {false, false, 168, base},
      {false, true, 180, {258, 259, 261, 266, 267, 269, 270, 272, 274, 276, 280}},
      {true, false, 180, {258, 259, 260, 261, 266, 267, 269, 270, 272, 274, 280}},
      {true, true, 192, {258, 259, 260, 261, 266, 267, 269, 270, 272, 274, 276, 280}},
  };
  BasicSettings s;
  s.m_lDeviceID = 12;
  s.m_strDeviceName = QStringLiteral("Recorder");
  s.m_lSystemTimeFirst = 0xABCD;
  s.m_lOSDEnable = 1;
  s.m_lMaxClientNum = 5;
  for (const Case& c : cases) {
    const auto block = s.saveBlock(c.format, c.output);
    ASSERT_TRUE(block);
    EXPECT_EQ(block->size(), c.size);
    EXPECT_EQ(headIds(*block), c.ids);
  }
  const auto block = *s.saveBlock(false, false);
  // The data starts behind all the heads, so this offset of 92 holds only for a block without
  // optional items.
  const size_t data = 12 + 8 * 10;
  EXPECT_EQ(TestBytes::get32(block, data), 12u);
  EXPECT_EQ(std::string(block.begin() + data + 4, block.begin() + data + 12), "Recorder");
  EXPECT_EQ(block[data + 4 + 35], 0);
  // 272 after the name, 261, 266, 267, 269 and 270: its two words.
  const size_t systemTime = data + 4 + 36 + 5 * 4;
  EXPECT_EQ(TestBytes::get32(block, systemTime), 0xABCDu) << "the first word goes back as it came";
  EXPECT_EQ(TestBytes::get32(block, systemTime + 4), 1u);
  // Item 280 comes last and its single word closes the block.
  EXPECT_EQ(TestBytes::get32(block, block.size() - 4), 5u);
}

TEST(BasicSettings, ALongNameIsCutAtACharacterBoundarySoTheFieldEndsInAZero) {
  BasicSettings s;
  s.m_strDeviceName = QString(17, QChar(0x00E9)) + QStringLiteral("xyz");  // 34 bytes of two-byte letters, then 3
  const auto block = *s.saveBlock(false, false);
  const size_t name = 12 + 80 + 4;
  // The 17 letters fill bytes 0 to 33, which leaves room for the x alone before the closing zero;
  // y and z are cut.
  EXPECT_EQ(block[name + 34], 'x');
  EXPECT_EQ(block[name + 35], 0);
  s.m_strDeviceName = QString(18, QChar(0x00E9));  // 36 bytes
  const auto cut = *s.saveBlock(false, false);
  // Only 35 bytes may hold text. Seventeen letters end at byte 33 with 0xA9, the second byte of
  // the letter, and half of the 18th must not be sent.
  EXPECT_EQ(cut[name + 33], 0xA9);
  EXPECT_EQ(cut[name + 34], 0) << "the 18th letter would not fit whole";
}

TEST(BasicChoices, EntriesFollowTheCapabilities) {
  // The value of a format is the position of its bit, so bit 1 of the mask gives PAL the value 1.
  EXPECT_EQ(BasicChoices::videoFormats(0x2).size(), 1u);
  EXPECT_EQ(BasicChoices::videoFormats(0x2)[0].text, "PAL");
  EXPECT_EQ(BasicChoices::videoFormats(0x2)[0].value, 1u);
  EXPECT_EQ(BasicChoices::videoFormats(0x3).size(), 2u);
  EXPECT_TRUE(BasicChoices::videoFormats(0).empty());
  // 0x89 has bits 0, 3 and 7 set. Unlike the formats, an output carries the bit itself as its
  // value, so the third one is 128 and not 7.
  const auto outputs = BasicChoices::videoOutputs(0x89);
  ASSERT_EQ(outputs.size(), 3u);
  EXPECT_EQ(outputs[0].text, "CVBS");
  EXPECT_EQ(outputs[1].text, "VGA 800*600");
  EXPECT_EQ(outputs[2].value, 128u);
  EXPECT_TRUE(BasicChoices::maxClients(0).empty());
  EXPECT_EQ(BasicChoices::maxClients(3).back().value, 3u);
  // The device's number is capped before entries are made; otherwise this answer would ask for
  // over four billion of them.
  EXPECT_EQ(BasicChoices::maxClients(0xFFFFFFFF).size(), BasicChoices::kClientsCap);
  const auto savers = BasicChoices::screenSavers();
  ASSERT_EQ(savers.size(), 5u);
  EXPECT_EQ(savers[1].text, "0.5");
  EXPECT_EQ(savers[3].text, "3");
  EXPECT_FALSE(BasicChoices::carries(savers, 120));
  const auto zones = BasicChoices::timeZones();
  ASSERT_EQ(zones.size(), 34u);
  // Positions are pinned as well as texts: the half-hour zone comes just before the full hour that
  // follows it going east.
  EXPECT_EQ(zones[8].text, "Configure_Basic_TimeZone_GMT-4-30");
  EXPECT_EQ(zones[9].text, "Configure_Basic_TimeZone_GMT-4");
  EXPECT_EQ(zones[23].text, "Configure_Basic_TimeZone_GMT+5-45");
}

TEST(LiveSettings, RepliesTakeWholeElementsAndTheFlagsLowestByte) {
  LiveSettings s;
  TestBytes names;
  // 92 bytes make two elements of 36 with 20 left over, so the third name stays empty although its
  // text is readable.
  names.text(std::string(36, 'A'), 36).text("Door", 36).text("partial", 20);
  EXPECT_TRUE(s.read(513, names.b));
  EXPECT_EQ(s.m_CameraName[0], QString(36, 'A'));
  EXPECT_EQ(s.m_CameraName[1], "Door");
  EXPECT_TRUE(s.m_CameraName[2].isEmpty()) << "a partial element is not read";
  // Only the lowest byte decides: 256 is 0x100 and reads as 0, while 0x101 reads as 1.
  EXPECT_TRUE(s.read(514, TestBytes().u32(1).u32(256).u32(0x101).b));
  EXPECT_EQ(s.m_bShowCameraName[0], 1);
  EXPECT_EQ(s.m_bShowCameraName[1], 0) << "256 reads as not shown";
  EXPECT_EQ(s.m_bShowCameraName[2], 1);
  TestBytes many;
  for (int i = 0; i < 40; ++i) many.u32(1);
  EXPECT_TRUE(s.read(514, many.b));
  EXPECT_EQ(s.m_bShowCameraName[31], 1);
  // The same bytes that were accepted under 514 are refused here, so it is the id that decides.
  EXPECT_FALSE(s.read(515, many.b));
}

TEST(LiveSettings, AnEightChannelSaveIs348Bytes) {
  std::vector<QString> names;
  std::vector<bool> shown;
  for (int c = 0; c < 8; ++c) {
    names.push_back(QStringLiteral("Cam %1").arg(c + 1));
    shown.push_back(c % 2 == 0);
  }
  const auto block = LiveSettings::saveBlock(names, shown);
  ASSERT_TRUE(block);
  // 12 bytes of header, two heads of 8, eight names of 36 and eight flags of 4 add up to 348.
  ASSERT_EQ(block->size(), 348u);
  EXPECT_EQ(TestBytes::get32(*block, 4), 2u);
  EXPECT_EQ(TestBytes::get16(*block, 12), 513u);
  // After the id a head gives the number of elements, their total length and the size of one: 8 *
  // 36 = 288.
  EXPECT_EQ(TestBytes::get16(*block, 14), 8u);
  EXPECT_EQ(TestBytes::get16(*block, 16), 288u);
  EXPECT_EQ(TestBytes::get16(*block, 18), 36u);
  EXPECT_EQ(TestBytes::get16(*block, 20), 514u);
  EXPECT_EQ(TestBytes::get16(*block, 24), 32u);
  EXPECT_EQ(std::string(block->begin() + 28, block->begin() + 33), "Cam 1");
  EXPECT_EQ(std::string(block->begin() + 28 + 36 * 7, block->begin() + 28 + 36 * 7 + 5), "Cam 8");
  // The names start at 28 and take 288 bytes, which puts the flags at 316. Each flag is a full
  // word of 1 or 0.
  for (int c = 0; c < 8; ++c) EXPECT_EQ(TestBytes::get32(*block, 316 + 4 * c), c % 2 == 0 ? 1u : 0u) << c;
  // Names and flags are matched by channel, so lists of different length give no block at all.
  EXPECT_FALSE(LiveSettings::saveBlock(names, {true}));
}
