/*
 * Follows a device's capabilities from the list of ids to ask, through the answers, to the stored
 * values. Each answer is handed to parse with its id, and parse either fills fields, returns an
 * effect for the main view or leaves the object unchanged. Stored values and the marks of known
 * items last until a later answer replaces them or reset clears them, so most cases start from a
 * fresh object and compare it with a default one.
 */
#include <gtest/gtest.h>

#include "TestBytes.h"
#include "configure/records/DeviceCapabilities.h"

using namespace configure;

TEST(DeviceCapabilities, QueryAsksPresetsCruisesThenTheCapabilities) {
  const QList<int> dvr = DeviceCapabilities::queryList(16, false);
  // 16 preset ids, 16 cruise ids and 35 capability ids. An NVR is not asked the per-channel ones,
  // which leaves 35.
  ASSERT_EQ(dvr.size(), 67);
  EXPECT_EQ(dvr[0], 0xF800);
  EXPECT_EQ(dvr[15], 0xF80F);
  EXPECT_EQ(dvr[16], 0xF840);
  EXPECT_EQ(dvr[31], 0xF84F);
  EXPECT_EQ(dvr[32], 0xFC01);
  EXPECT_EQ(dvr.last(), 0xFC32);
  const QList<int> nvr = DeviceCapabilities::queryList(16, true);
  EXPECT_EQ(nvr.size(), 35);
  EXPECT_EQ(nvr.first(), 0xFC01);
  // The capability ids are not in ascending order, so their places are checked as well as their
  // number.
  EXPECT_EQ(nvr[14], 0xFC2D);
  EXPECT_EQ(nvr[15], 0xFC1A);
  EXPECT_EQ(DeviceCapabilities::queryList(0, false).size(), 35);
  // The channels stop at 64, giving 2 * 64 = 128 ids. A 65th preset id would be 0xF800 + 64 =
  // 0xF840, which is already the first cruise id.
  EXPECT_EQ(DeviceCapabilities::queryList(65, false).size(), 35 + 128);
  // With 24 bytes in front and 8 per id, four channels give 24 + (8 + 35) * 8 = 368.
  EXPECT_EQ(24 + DeviceCapabilities::queryList(4, false).size() * 8, 368);
}

TEST(DeviceCapabilities, ScalarsListsAndEightWordItems) {
  DeviceCapabilities caps;
  caps.parse(0xFC01, TestBytes().u32(32).b);
  caps.parse(0xFC16, TestBytes().u32(16).u32(99).b);  // longer than 4: the first word
  // Ten bytes hold two whole words; the two bytes left over are dropped.
  caps.parse(0xFC1C, TestBytes().u32(1).u32(2).u16(3).b);
  TestBytes eight;
  // The words are 10, 20 and so on to 80, so a field's value tells which position it was read
  // from: 80 has to be the eighth. The extra 777 must not shift anything.
  for (uint32_t v = 1; v <= 8; ++v) eight.u32(v * 10);
  caps.parse(0xFC1B, eight.b);
  caps.parse(0xFC1F, TestBytes(eight).u32(777).b);
  EXPECT_EQ(caps.m_lDeviceNameMaxLen(), 32u);
  EXPECT_EQ(caps.m_lDevicePasswordMaxLen(), 16u);
  EXPECT_EQ(caps.m_MajorQulityLevel(), (std::vector<uint32_t>{1, 2}));
  EXPECT_EQ(caps.m_lSupportVideoResolution(), 10u);
  EXPECT_EQ(caps.m_lDefauChnnRateNumNtsc(), 80u);
  EXPECT_EQ(caps.m_lMinorTotalRatePalOnCif(), 20u);
  EXPECT_EQ(caps.m_lMinorDefauChnnRateNumNtsc(), 80u);
  // A list shorter than one word is empty and replaces the old one.
  caps.parse(0xFC1C, TestBytes().u16(1).b);
  EXPECT_TRUE(caps.m_MajorQulityLevel().empty());
}

TEST(DeviceCapabilities, ShortItemsAreDroppedAndKeepTheOldValue) {
  DeviceCapabilities caps;
  caps.parse(0xFC04, TestBytes().u32(20).b);
  TestBytes eight;
  for (uint32_t v = 1; v <= 8; ++v) eight.u32(v);
  caps.parse(0xFC1B, eight.b);
  for (size_t n = 0; n < 4; ++n) {
    caps.parse(0xFC04, std::vector<uint8_t>(n, 0xFF));
    EXPECT_EQ(caps.m_lChannelNameMaxLen(), 20u) << n;
    EXPECT_EQ(caps.parse(0xFC31, std::vector<uint8_t>(n, 1)).kind, CapabilityEffect::Kind::None) << n;
  }
  // One byte short of eight words drops the whole item, so even the fields it does cover keep
  // their old values.
  caps.parse(0xFC1B, std::vector<uint8_t>(31, 0xFF));
  EXPECT_EQ(caps.m_lChnnRatePalOnCif(), 3u);
}

TEST(DeviceCapabilities, StreamFlagsGoToTheMainView) {
  DeviceCapabilities caps;
  EXPECT_EQ(caps.parse(0xFC31, TestBytes().u32(1).b),
            (CapabilityEffect{CapabilityEffect::Kind::RecordEncodeAndMaxbit, 1}));
  EXPECT_EQ(caps.parse(0xFC32, TestBytes().u32(0).b), (CapabilityEffect{CapabilityEffect::Kind::NetEncodeAndMaxbit, 0}));
  // The flag travels only in the returned effect, and the object stays equal to a fresh one.
  EXPECT_EQ(caps, DeviceCapabilities());
}

TEST(DeviceCapabilities, AnswersAskedButNotKeptChangeNothing) {
  DeviceCapabilities caps;
  for (int id : {0xFC12, 0xFC2D, 0xFC34, 0xFC35, 0xFC03, 0xFC3A}) caps.parse(id, TestBytes().u32(5).u32(6).b);
  EXPECT_EQ(caps, DeviceCapabilities());
}

TEST(DeviceCapabilities, ProtocolAndDdnsRecordsStayParallel) {
  TestBytes protocols;
  // A record is 72 bytes: id, support flag and a 64-byte name. The three arrays are read by the
  // same index, so they must grow and shrink together.
  protocols.u32(7).u32(1).text("PELCO-D", 64);
  protocols.u32(9).u32(0).text(std::string(64, 'x'), 64);  // no zero byte
  DeviceCapabilities caps;
  caps.parse(0xFC2A, protocols.b);
  ASSERT_EQ(caps.m_PtzProtocolNameArray().size(), 2);
  EXPECT_EQ(caps.m_PtzProtocolNameArray()[0], "PELCO-D");
  EXPECT_EQ(caps.m_PtzProtocolNameArray()[1], QString(64, 'x'));
  EXPECT_EQ(caps.m_PtzProtocolIDArray(), (std::vector<int>{7, 9}));
  EXPECT_EQ(caps.m_PtzProtocolSupportArray(), (std::vector<uint32_t>{1, 0}));
  // 143 bytes: one whole record; the arrays are replaced.
  std::vector<uint8_t> cut = protocols.b;
  // Two records take 144 bytes, so 143 leaves the second incomplete.
  cut.resize(143);
  caps.parse(0xFC2A, cut);
  EXPECT_EQ(caps.m_PtzProtocolNameArray().size(), 1);
  EXPECT_EQ(caps.m_PtzProtocolIDArray().size(), 1u);
  EXPECT_EQ(caps.m_PtzProtocolSupportArray().size(), 1u);

  TestBytes ddns;
  ddns.u8(3).zeros(3).text("dyn", 64);
  // The space after \xfe ends the escape; without it the letters of "bad" would be read as further
  // hex digits. The two bytes are not valid UTF-8 and decode to replacement characters, while the
  // rest of the name survives.
  ddns.u8(4).zeros(3).text("\xff\xfe bad", 64);
  // This lone byte begins a third 68-byte record that never completes, so it adds no entry.
  ddns.u8(5);
  caps.parse(0xFC19, ddns.b);
  ASSERT_EQ(caps.m_DDNSArray().size(), 2);
  EXPECT_EQ(caps.m_DDNSIDArray(), (std::vector<int>{3, 4}));
  EXPECT_EQ(caps.m_DDNSArray()[0], "dyn");
  EXPECT_TRUE(caps.m_DDNSArray()[1].endsWith(" bad"));
  EXPECT_TRUE(caps.m_DDNSArray()[1].contains(QChar(0xFFFD)));
}

TEST(DeviceCapabilities, ResetClearsEverything) {
  DeviceCapabilities caps;
  caps.parse(0xFC29, TestBytes().u32(8).b);
  caps.parse(0xFC22, TestBytes().u32(512).b);
  caps.parse(0xFC2A, TestBytes().u32(1).u32(1).text("p", 64).b);
  caps.reset();
  EXPECT_EQ(caps, DeviceCapabilities());
  EXPECT_EQ(caps.m_lMaxCruiseNumPerChannel(), 0u);
  EXPECT_TRUE(caps.m_PtzProtocolNameArray().isEmpty());
}

// An item is known once read whole: a short scalar or eight-word item is
// not, a list or record item of any length is, and the answers asked and
// dropped or passed on to the main view never are.
TEST(DeviceCapabilities, AnItemIsKnownOnceReadWhole) {
  struct Case {
    int id;
    std::vector<uint8_t> payload;
    bool known;
  };
  const std::vector<Case> cases = {
      {0xFC0F, TestBytes().u32(3).b, true},
      {0xFC0F, {1, 2}, false},
      {0xFC1B, std::vector<uint8_t>(32, 1), true},
      {0xFC1B, std::vector<uint8_t>(31, 1), false},
      {0xFC1D, {}, true},
      {0xFC2A, std::vector<uint8_t>(10, 0), true},
      {0xFC31, TestBytes().u32(1).b, false},
      {0xFC12, TestBytes().u32(1).b, false},
  };
  for (const Case& c : cases) {
    // A new object for each case, so that an item known from one case cannot show up in the next.
    DeviceCapabilities caps;
    EXPECT_FALSE(caps.isKnown(c.id));
    caps.parse(c.id, c.payload);
    EXPECT_EQ(caps.isKnown(c.id), c.known) << std::hex << c.id << " of " << std::dec << c.payload.size();
    caps.reset();
    EXPECT_FALSE(caps.isKnown(c.id));
  }
}
