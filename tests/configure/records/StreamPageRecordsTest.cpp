/*
 * Feeds hand-built replies to the objects that hold a settings page's values, then checks what
 * they keep and what they write back. A reply goes in through take(item number, bytes), which
 * gives false for a number the object does not handle, and the tests then read the public fields.
 * saveBlock joins held values with the dialog's values into one block: a 12-byte head, an 8-byte
 * head per item (number, element count, payload length, element length), then the payloads in the
 * same order. Within a test an object is reused, so later expectations rest on earlier take calls.
 */
#include <gtest/gtest.h>

#include "TestBytes.h"
#include "configure/records/EmailRecords.h"
#include "configure/records/OsdRecords.h"
#include "configure/records/RecordBasicRecords.h"
#include "configure/records/StreamEncodeBuffers.h"
#include "configure/records/TouchPadGeometry.h"
#include "platform/Localizable.h"

using namespace configure;

namespace {
// A record is 12 bytes: four single bytes, then two 32-bit words. The second byte is the index
// plus one, so entry 31 must show rate 32 if records land in order.
TestBytes encodeRecords(int n) {
  TestBytes b;
  for (int c = 0; c < n; ++c) b.u8(0x02).u8(static_cast<uint32_t>(c + 1)).u8(1).u8(4).u32(0).u32(512);
  return b;
}
}  // namespace

TEST(StreamEncodeBuffers, ItemsAreReadWithinPayloadAndBuffers) {
  StreamEncodeBuffers master(StreamEncodeBuffers::kMasterItem);
  EXPECT_TRUE(master.take(1025, encodeRecords(40).b));
  EXPECT_EQ(master.m_iEncodeInfo[31].rate, 32);
  EXPECT_EQ(master.m_iEncodeInfo[0].hBitStream, 512u);
  EXPECT_TRUE(master.take(1025, TestBytes(encodeRecords(1)).zeros(11).b));  // 23 bytes: one record
  EXPECT_EQ(master.m_iEncodeInfo[0].rate, 1);
  // The 23-byte reply writes entry 0 only. Entry 1 still has rate 2 from the 40-record reply, so
  // entries a reply does not reach are not cleared.
  EXPECT_EQ(master.m_iEncodeInfo[1].rate, 2);
  TestBytes eleven = encodeRecords(1);
  eleven.b.resize(11);
  master.take(1025, eleven.b);
  EXPECT_EQ(master.m_iEncodeInfo[0].hBitStream, 512u);  // ignored
  // The two kinds of object split the item numbers: 1026 is refused here and taken by the kSubItem
  // object below, which in turn refuses 1033.
  EXPECT_FALSE(master.take(1026, encodeRecords(1).b));

  // Two bytes are enough for this item. In the longer reply below the first word, 0, decides and
  // the 7 after it has no effect.
  EXPECT_TRUE(master.take(260, TestBytes().u16(1).b));
  EXPECT_TRUE(master.pal());
  master.take(260, TestBytes().u32(0).u32(7).b);
  EXPECT_FALSE(master.pal());

  EXPECT_FALSE(master.m_bRecordStreamNeedSpec);
  // Unlike a cut encode record, a cut reply is used here: its first word becomes bSupport, and the
  // need flag goes up and stays up until clearNeedSpec.
  master.take(1033, TestBytes().u32(1).u32(0).u16(0).b);  // 10 bytes
  EXPECT_TRUE(master.m_bRecordStreamNeedSpec);
  EXPECT_EQ(master.m_iSpecREC.bSupport, 1u);
  EXPECT_EQ(master.m_iSpecREC.videoSizeD1ChnnBits, 0u);
  // The 64-bit word at byte 12 has only bits 0 and 63 set, and fullD1 takes the channel as a bit
  // number. Channel 63 needs a 64-bit shift, and -1 must be turned away before shifting because a
  // negative shift is undefined.
  master.take(1033, TestBytes().u32(1).u64(0).u64(0x8000000000000001ull).zeros(40).b);
  EXPECT_TRUE(master.m_iSpecREC.fullD1(0));
  EXPECT_TRUE(master.m_iSpecREC.fullD1(63));
  EXPECT_FALSE(master.m_iSpecREC.fullD1(1));
  EXPECT_FALSE(master.m_iSpecREC.fullD1(-1));
  master.clearNeedSpec();
  EXPECT_FALSE(master.m_bRecordStreamNeedSpec);

  StreamEncodeBuffers sub(StreamEncodeBuffers::kSubItem);
  EXPECT_FALSE(sub.take(1033, TestBytes().u32(1).b));
  EXPECT_TRUE(sub.take(1026, encodeRecords(2).b));
  EXPECT_EQ(sub.m_iEncodeInfo[1].rate, 2);
}

TEST(RecordBasicRecords, ListsAndReplies) {
  auto values = [](const ConfigSelector::Choices& items) {
    std::vector<int64_t> out;
    for (const auto& c : items) out.push_back(c.value);
    return out;
  };
  // The choices are the multiples of 5 up to the limit. 32 therefore ends at 30 like 30 itself,
  // and 4 leaves no choice.
  EXPECT_EQ(values(RecordBasicRecords::preRecordItems(30)), (std::vector<int64_t>{5, 10, 15, 20, 25, 30}));
  EXPECT_EQ(values(RecordBasicRecords::preRecordItems(32)), (std::vector<int64_t>{5, 10, 15, 20, 25, 30}));
  EXPECT_TRUE(RecordBasicRecords::preRecordItems(4).empty());
  // The list stops at 720 entries, so a huge limit from a device cannot make it grow without end.
  EXPECT_EQ(RecordBasicRecords::preRecordItems(0xFFFFFFFF).size(), 720u);
  EXPECT_EQ(values(RecordBasicRecords::postRecordItems()), (std::vector<int64_t>{10, 15, 20, 30, 60, 120, 180, 300}));
  const auto expiry = RecordBasicRecords::expiryItems();
  // One "never" entry comes first, then 60 entries counted in days. Index and day number agree, so
  // entry 2 is titled "2" and holds 172800 seconds.
  ASSERT_EQ(expiry.size(), 61u);
  EXPECT_EQ(expiry[0].title, platform::Localizable::text("Configure_Record_RB_Never"));
  EXPECT_EQ(expiry[2].title, "2");
  EXPECT_EQ(expiry[2].value, 2 * 86400);

  RecordBasicRecords rb;
  TestBytes many;
  for (uint32_t v = 1; v <= 40; ++v) many.u32(v);
  EXPECT_TRUE(rb.take(769, many.b));
  EXPECT_EQ(rb.m_lRecordEnable[31], 32u);
  rb.take(770, TestBytes().u16(9).b);  // too short: ignored
  EXPECT_EQ(rb.m_lPreAlarmRecTime[0], 0u);
  // The whole first word is kept, not reduced to 0 or 1, and the second word is dropped.
  rb.take(275, TestBytes().u32(0x101).u32(5).b);
  EXPECT_EQ(rb.m_lRecyleRecord, 0x101u);
  // 0x100 is not zero as a word, but its low byte is, so the audio box reads as off.
  rb.take(773, TestBytes().u32(0x100).b);
  EXPECT_FALSE(rb.row(0).audio);  // the low byte
  EXPECT_FALSE(rb.take(774, many.b));
}

TEST(RecordBasicRecords, SaveBlock) {
  RecordBasicRecords rb;
  // The second block below falls back on these received audio words. 7, 9 and 11 are neither 0 nor
  // 1, so a raw copy can be told from a written flag.
  rb.take(773, TestBytes().u32(1).u32(0).u32(1).u32(7).u32(9).u32(11).b);
  std::vector<RecordBasicRecords::Row> rows(8, {true, false, 10, 30, 86400});
  // Row 1 differs from the others in each field, so a value taken from the wrong row or column
  // shows up in the offsets below.
  rows[1] = {false, true, 15, 60, 0};
  const RecordBasicRecords::Row all{true, true, 10, 30, 0};
  auto block = rb.saveBlock(8, 4, rows, all, false, true);
  ASSERT_TRUE(block);
  // 12 bytes of head and six item heads of 8 make 60. Then come one word, four items of 8 words
  // and 4 audio words: 60 + 4 + 128 + 16 = 208.
  ASSERT_EQ(block->size(), 208u);
  // Pairs of byte offset and expected word. 60 is the single word set by the last argument, 64
  // starts the first per-channel item, and each later item starts 32 bytes on; offsets 4 apart are
  // rows 0 and 1.
  const std::vector<std::pair<size_t, uint32_t>> expect = {
      {0, 12}, {4, 6}, {8, 3}, {60, 1}, {64, 1}, {68, 0}, {96, 10}, {100, 15}, {128, 30}, {132, 60}, {160, 86400},
      {164, 0}, {192, 0}, {196, 1}};
  for (auto [at, v] : expect) EXPECT_EQ(TestBytes::get32(*block, at), v) << at;
  // Four 16-bit fields per item. Item 773 is counted by the second argument, 4, where the items
  // before it use the first, 8.
  const std::vector<uint32_t> heads = {275, 1, 4, 4, 769, 8, 32, 4, 770, 8, 32, 4, 771, 8, 32, 4,
                                       772, 8, 32, 4, 773, 4, 16, 4};
  for (size_t i = 0; i < heads.size(); ++i) EXPECT_EQ(TestBytes::get16(*block, 12 + 2 * i), heads[i]) << i;

  // More audio than video channels: the entries without a row are what came.
  block = rb.saveBlock(2, 6, rows, all, false, false);
  ASSERT_TRUE(block);
  // Four items of two words give 32 bytes and six audio words give 24, so audio starts at byte 96.
  ASSERT_EQ(block->size(), 64u + 32 + 24);
  EXPECT_EQ(TestBytes::get32(*block, 60), 0u);
  EXPECT_EQ(TestBytes::get32(*block, 96 + 0), 0u);
  EXPECT_EQ(TestBytes::get32(*block, 96 + 4), 1u);
  // Audio entries 0 and 1 come from the rows, although the reply held 1 and 0 there. From entry 2
  // on the received words stand, even though the vector has eight rows, because only two are video
  // channels.
  EXPECT_EQ(TestBytes::get32(*block, 96 + 8), 1u);
  EXPECT_EQ(TestBytes::get32(*block, 96 + 12), 7u);
  EXPECT_EQ(TestBytes::get32(*block, 96 + 20), 11u);
  // Choose-all: the row's values everywhere, audio included.
  block = rb.saveBlock(2, 6, rows, all, true, false);
  ASSERT_TRUE(block);
  for (size_t at = 96; at < 120; at += 4) EXPECT_EQ(TestBytes::get32(*block, at), 1u);
  // Row 1 has false, 15 and 60 of its own, so 1 and 10 in its places prove that the choose-all row
  // wins.
  EXPECT_EQ(TestBytes::get32(*block, 68), 1u);
  EXPECT_EQ(TestBytes::get32(*block, 76), 10u);
  EXPECT_EQ(TestBytes::get32(*block, 80), 30u);
  // No channels, and more than 32.
  block = rb.saveBlock(0, 0, {}, all, false, false);
  ASSERT_TRUE(block);
  // With no channels the six item heads and the single word are still written, which makes 64
  // bytes.
  EXPECT_EQ(block->size(), 64u);
  block = rb.saveBlock(40, 40, {}, all, false, false);
  ASSERT_TRUE(block);
  // Both counts are held to 32, and the empty row list is accepted: 64 + 512 + 128 = 704 bytes.
  EXPECT_EQ(block->size(), 64u + 16 * 32 + 4 * 32);
}

TEST(OsdRecords, RepliesPositionsAndSave) {
  OsdRecords osd;
  TestBytes stamps;
  // A record is 8 bytes: x and y in 16 bits each, then a 32-bit flag. x equals the channel number,
  // so an untouched entry can be recognized later.
  for (uint32_t c = 0; c < 40; ++c) stamps.u16(c).u16(90).u32(1);
  EXPECT_TRUE(osd.take(529, stamps.b));
  EXPECT_EQ(osd.m_TimestampOSD[31].x, 31);
  osd.take(530, TestBytes().u16(1).u16(2).u16(3).b);  // 6 bytes: ignored
  EXPECT_EQ(osd.m_CameraOSD[0].x, 0);
  // Ten bytes hold one whole record, and the two left over are not used.
  osd.take(530, TestBytes().u16(1).u16(2).u32(1).u16(5).b);
  EXPECT_EQ(osd.m_CameraOSD[0], (_osd_info{1, 2, 1}));
  EXPECT_FALSE(osd.take(531, stamps.b));

  // Only the position changes. The flag stays as held, 0 for this camera entry, since boxes reach
  // the block through saveBlock's arguments instead.
  osd.keepPosition(true, 3, 16, 40, 50);
  EXPECT_EQ(osd.m_CameraOSD[3], (_osd_info{40, 50, 0}));
  // A row equal to the channel count means all channels. Entries 0 to 15 move, while entry 16 lies
  // past the count and keeps the x it was sent.
  osd.keepPosition(false, 16, 16, 7, 8);  // the choose-all row
  for (int c = 0; c < 16; ++c) EXPECT_EQ(osd.m_TimestampOSD[static_cast<size_t>(c)], (_osd_info{7, 8, 1}));
  EXPECT_EQ(osd.m_TimestampOSD[16].x, 16);
  osd.keepPosition(false, 99, 16, 1, 1);  // outside: nothing
  EXPECT_EQ(osd.m_TimestampOSD[15].x, 7);

  std::vector<bool> on(16, false), camera(16, true);
  on[2] = true;
  auto block = osd.saveBlock(16, on, camera);
  ASSERT_TRUE(block);
  // Two item heads end at byte 28, and each item has 16 records of 8 bytes: 28 + 128 + 128 = 284.
  ASSERT_EQ(block->size(), 284u);
  EXPECT_EQ(TestBytes::get16(*block, 12), 529u);
  EXPECT_EQ(TestBytes::get16(*block, 14), 16u);
  EXPECT_EQ(TestBytes::get16(*block, 16), 128u);
  EXPECT_EQ(TestBytes::get16(*block, 18), 8u);
  EXPECT_EQ(TestBytes::get16(*block, 20), 530u);
  EXPECT_EQ(TestBytes::get32(*block, 28 + 8 * 2 + 4), 1u);
  // The held flag of this channel is 1, but the box is off and the box is what gets written.
  EXPECT_EQ(TestBytes::get32(*block, 28 + 8 * 3 + 4), 0u);
  // The camera item starts at 156. Its channel 3 carries the x kept by keepPosition, with the flag
  // taken from the camera boxes.
  EXPECT_EQ(TestBytes::get16(*block, 28 + 128 + 8 * 3), 40u);
  EXPECT_EQ(TestBytes::get32(*block, 28 + 128 + 8 * 3 + 4), 1u);
  block = osd.saveBlock(40, {}, {});
  ASSERT_TRUE(block);
  EXPECT_EQ(block->size(), 28u + 16 * 32);
}

TEST(TouchPadGeometry, ReadingAndPlacing) {
  struct Case {
    double x, y, w, h;
    TouchPadGeometry::Percent expect;
  };
  // A point becomes a whole percent of the size, cut down and held to 0 to 99. 399.9 of 400 is
  // 99.975 and gives 99, 10 of 400 is 2.5 and gives 2, and a side of zero length gives 0 instead
  // of dividing.
  for (const Case& c : {Case{100, 50, 400, 200, {25, 25}}, Case{400, 200, 400, 200, {99, 99}},
                        Case{500, 300, 400, 200, {99, 99}}, Case{-20, -5, 400, 200, {0, 0}},
                        Case{0, 0, 400, 200, {0, 0}}, Case{399.9, 1, 400, 200, {99, 0}},
                        Case{10, 10, 0, 0, {0, 0}}, Case{10, 10, 400, 0, {2, 0}}}) {
    SCOPED_TRACE(c.x);
    EXPECT_EQ(TouchPadGeometry::read({c.x, c.y}, c.w, c.h), c.expect);
  }
  // The way back: 25 percent of 400 is 100 and 90 percent of 200 is 180.
  EXPECT_EQ(TouchPadGeometry::labelCorner(25, 90, 400, 200), QPointF(100, 180));
  EXPECT_EQ(TouchPadGeometry::labelCorner(0, 0, 0, 0), QPointF(0, 0));
}

TEST(EmailRecords, RepliesPortsAndBlocks) {
  EmailRecords mail;
  TestBytes send;
  // The server fills its 68 bytes with no closing zero, so reading has to stop at the field width
  // or it would run on into the name.
  send.u32(1).u32(25).text(std::string(68, 's'), 68).text("me@example.com", 68).text("pw", 36);
  EXPECT_TRUE(mail.take(1546, send.b));
  EXPECT_EQ(mail.m_iMailSendInfo.server, QString(68, 's'));
  EXPECT_EQ(mail.m_iMailSendInfo.passwd, "pw");
  TestBytes shortSend;
  shortSend.u32(0).u32(587).text("smtp", 68);
  // 100 bytes end inside the name, which starts at 76. Fields past the end turn empty instead of
  // keeping the earlier reply's "pw".
  shortSend.b.resize(100);
  mail.take(1546, shortSend.b);
  EXPECT_EQ(mail.m_iMailSendInfo.port, 587u);
  EXPECT_EQ(mail.m_iMailSendInfo.server, "smtp");
  EXPECT_EQ(mail.m_iMailSendInfo.name, "");
  EXPECT_EQ(mail.m_iMailSendInfo.passwd, "");

  TestBytes three;
  three.text("a@x", 68).text("b@x", 68).text("", 68);
  mail.take(1547, three.b);
  // Receivers are counted by records, so the empty third address is one of them.
  EXPECT_EQ(mail.m_iReceiveAddressCount, 3);
  EXPECT_EQ(mail.m_strReceiveAddress, (QStringList{"a@x", "b@x", ""}));
  TestBytes fifty;
  for (int k = 0; k < 50; ++k) fifty.text("r" + std::to_string(k), 68);
  mail.take(1547, fifty.b);
  EXPECT_EQ(mail.m_iReceiveAddressCount, 32);
  EXPECT_EQ(mail.m_strReceiveAddress.size(), 32);
  EXPECT_EQ(mail.m_strReceiveAddress[31], "r31");
  // 67 bytes are one short of a record. The list is emptied here, not left as it was.
  mail.take(1547, TestBytes().zeros(67).b);
  EXPECT_EQ(mail.m_iReceiveAddressCount, 0);
  mail.take(1548, TestBytes().u32(1).b);
  EXPECT_EQ(mail.m_lAttachImage, 1u);

  struct PortCase {
    const char* text;
    std::optional<uint32_t> saved;
    uint32_t test;
  };
  // savedPort gives no value outside 0 to 65535, while testPort passes on the 32-bit number, so -1
  // becomes 0xFFFFFFFF. Empty text is 0 for both, and digits too long to convert give 0 for the
  // test only.
  for (const PortCase& c : {PortCase{"65535", 65535u, 65535}, PortCase{"65536", std::nullopt, 65536},
                            PortCase{"", 0u, 0}, PortCase{"0", 0u, 0}, PortCase{"-1", std::nullopt, 0xFFFFFFFF},
                            PortCase{"12345678901234567890", std::nullopt, 0}, PortCase{"25", 25u, 25}}) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(EmailRecords::savedPort(c.text), c.saved);
    EXPECT_EQ(EmailRecords::testPort(c.text), c.test);
  }

  EmailRecords::Values v;
  v.ssl = true;
  v.port = "465";
  v.server = QString(68, 'q');
  v.name = "me";
  v.password = "";
  v.receivers = {"one", "two", "three", "four"};
  v.attach = true;
  // The held count of 3 sets how many receivers are saved, so "four" is left out of the block.
  mail.take(1547, three.b);
  auto block = mail.saveBlock(v);
  ASSERT_TRUE(block);
  // Three item heads end at 36. Then 180 bytes of mail settings, three addresses of 68 and one
  // word make 424.
  ASSERT_EQ(block->size(), 424u);
  const std::vector<uint32_t> heads = {1546, 1, 180, 180, 1547, 3, 204, 68, 1548, 1, 4, 4};
  for (size_t i = 0; i < heads.size(); ++i) EXPECT_EQ(TestBytes::get16(*block, 12 + 2 * i), heads[i]) << i;
  EXPECT_EQ(TestBytes::get32(*block, 36), 1u);
  EXPECT_EQ(TestBytes::get32(*block, 40), 465u);
  EXPECT_EQ(std::string(block->begin() + 44, block->begin() + 112), std::string(68, 'q'));
  EXPECT_EQ((*block)[112], 'm');
  // An empty password is written as 36 zero bytes.
  for (size_t at = 180; at < 216; ++at) EXPECT_EQ((*block)[at], 0) << at;
  EXPECT_EQ((*block)[216], 'o');
  EXPECT_EQ((*block)[216 + 136], 't');
  EXPECT_EQ(TestBytes::get32(*block, 420), 1u);

  // With no receivers held, item 1547 keeps its head with count and length 0, and the attach word
  // moves up from 420 to 216.
  mail.take(1547, {});
  EXPECT_EQ(mail.m_iReceiveAddressCount, 0);
  block = mail.saveBlock(v);
  ASSERT_TRUE(block);
  ASSERT_EQ(block->size(), 220u);
  EXPECT_EQ(TestBytes::get16(*block, 20), 1547u);
  EXPECT_EQ(TestBytes::get16(*block, 22), 0u);
  EXPECT_EQ(TestBytes::get16(*block, 24), 0u);
  EXPECT_EQ(TestBytes::get16(*block, 26), 68u);
  EXPECT_EQ(TestBytes::get32(*block, 216), 1u);
  v.port = "65536";
  EXPECT_FALSE(mail.saveBlock(v));

  // The test record has no item heads and takes the port that saveBlock just refused. It has three
  // receiver slots whatever count is held: 180 + 3 * 68 = 384.
  const auto test = EmailRecords::testRecord(v);
  ASSERT_EQ(test.size(), 384u);
  EXPECT_EQ(TestBytes::get32(test, 4), 65536u);
  EXPECT_EQ(test[180], 'o');
  EXPECT_EQ(test[248], 't');
  EXPECT_EQ(test[316], 't');
  v.receivers = {"only"};
  const auto one = EmailRecords::testRecord(v);
  for (size_t at = 248; at < 384; ++at) EXPECT_EQ(one[at], 0) << at;
}
