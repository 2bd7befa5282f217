/*
 * Feeds hand-built byte replies to the decoders for network settings and online users, then checks
 * the rows made from the decoded values. Small writers place numbers and addresses at fixed
 * offsets, so a test controls the exact length and content a decoder sees. Network and system rows
 * take a lookup function for their texts, and one test passes a marking function to show which
 * texts go through it. The last test needs no reply and checks the system rows and tabs per device
 * type.
 */
#include "playback/records/InformationRows.h"
#include "playback/records/_network_info.h"
#include "playback/records/_online_user_info.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "TestEnvironment.h"

using playback::InfoItem;
using playback::InformationRows;
using playback::_network_info;
using playback::_online_user_info;

namespace playback {
void PrintTo(const InfoItem& item, std::ostream* os) {
  *os << '{' << item.m_strItemName.toStdString() << ", " << item.m_strItemDetail.toStdString() << '}';
}
}  // namespace playback

namespace {

// Keys stay keys, so the rows read as the table's keys and values.
QString sameKey(const QString& key) { return key; }

// Writes the low byte first, the order the decoders read: 9000 is 0x2328 and lands as 28 23. The
// caller must leave room for both bytes, as operator[] checks no range.
void put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = v & 0xFF;
  b[at + 1] = v >> 8;
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}
void putBytes(std::vector<uint8_t>& b, size_t at, std::initializer_list<uint8_t> bytes) {
  for (uint8_t v : bytes) b[at++] = v;
}

// The network example: DHCP on, DDNS off, ports 80 and 9000, 192.168.1.10,
// mask 255.255.255.0, gateway 192.168.1.1, DNS 8.8.8.8 and 1.1.1.1, state on.
std::vector<uint8_t> networkExample(size_t size = 40) {
  std::vector<uint8_t> b(size, 0);
  // Below 40 bytes nothing is filled in, so a short buffer stays all zero and no write goes past
  // its end.
  if (size < 40) return b;
  b[0] = 1;
  b[1] = 0xEE;  // not read
  b[2] = 0;
  b[3] = 0xEE;  // not read
  put16(b, 4, 80);
  put16(b, 6, 9000);
  putBytes(b, 8, {192, 168, 1, 10});
  putBytes(b, 12, {255, 255, 255, 0});
  putBytes(b, 16, {192, 168, 1, 1});
  putBytes(b, 20, {8, 8, 8, 8});
  putBytes(b, 24, {1, 1, 1, 1});
  // Takes bytes 28 to 31. Bytes 32 to 39 stay zero, yet a reply without them is refused.
  put32(b, 28, 1);
  return b;
}

// An online reply of `size` bytes with count n and a record every `stride`
// bytes from offset 4, as many as fit.
std::vector<uint8_t> onlineReply(size_t size, uint32_t n, size_t stride,
                                 const std::vector<std::pair<std::vector<uint8_t>, uint8_t>>& users) {
  std::vector<uint8_t> b(size, 0);
  if (size >= 4) put32(b, 0, n);
  for (size_t k = 0; k < users.size(); ++k) {
    const size_t at = 4 + k * stride;
    // A record takes 48 bytes whatever the stride: address at 8, name from 12 to 47. The first one
    // that would cross the end stops the filling, while the stored count stays n.
    if (at + 48 > size) break;
    putBytes(b, at + 8, {10, 0, 0, users[k].second});
    const auto& name = users[k].first;
    // Longer names are cut at 36 bytes; shorter ones keep the buffer's zeros behind them, which
    // end the name.
    std::memcpy(b.data() + at + 12, name.data(), std::min<size_t>(name.size(), 36));
  }
  return b;
}

std::vector<uint8_t> text(const char* s) { return std::vector<uint8_t>(s, s + std::strlen(s)); }

}  // namespace

TEST(NetworkInformation, ExampleGivesElevenRowsInOrder) {
  const auto reply = networkExample();
  const auto info = _network_info::decode(reply);
  ASSERT_TRUE(info.has_value());
  const std::vector<InfoItem> expected = {
      {"Information_Network_HttpPort", "80"},
      {"Information_Network_ServerPort", "9000"},
      {"Information_Network_IPAddress", "192.168.1.10"},
      {"Information_Network_SubMask", "255.255.255.0"},
      {"Information_Network_Gateway", "192.168.1.1"},
      {"Information_Network_OneDNS", "8.8.8.8"},
      {"Information_Network_TwoDNS", "1.1.1.1"},
      {"Information_Network_Approach", "Information_Network_Dynamic"},
      {"Information_Network_Status", "Information_Network_Connected"},
      {"Information_Network_DDNS", "Information_Network_UnConnected"},
      {"Information_Network_MAC", "00-1a-2b-0a-ff-01"},
  };
  EXPECT_EQ(InformationRows::NetworkRows(*info, "00-1a-2b-0a-ff-01", sameKey), expected);
}

TEST(NetworkInformation, FlagsReadAsStaticAndConnected) {
  auto reply = networkExample();
  reply[0] = 0;
  // 7 rather than 1 shows that the DDNS flag need not be exactly 1 to read as connected.
  reply[2] = 7;
  put32(reply, 28, 0);
  const auto rows = InformationRows::NetworkRows(*_network_info::decode(reply), {}, sameKey);
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(rows[7].m_strItemDetail, "Information_Network_StaticIP");
  EXPECT_EQ(rows[8].m_strItemDetail, "Information_Network_UnConnected");
  EXPECT_EQ(rows[9].m_strItemDetail, "Information_Network_Connected");
  // An empty MAC text still gets its row.
  EXPECT_EQ(rows[10].m_strItemDetail, "");
}

TEST(NetworkInformation, ReplyLengths) {
  EXPECT_FALSE(_network_info::decode({}).has_value());
  // The buffer has 40 bytes despite its name; the span below passes the first 39, one less than
  // the decoder accepts.
  const auto short39 = networkExample(40);
  EXPECT_FALSE(_network_info::decode(std::span(short39).first(39)).has_value());
  // Longer replies read the same 40 bytes.
  auto long41 = networkExample(41);
  long41[40] = 0xFF;
  const auto info = _network_info::decode(long41);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->httpPort, 80);
  EXPECT_EQ(info->serverPort, 9000);
  EXPECT_EQ(info->networkState, 1u);
}

TEST(NetworkInformation, LookupTranslatesKeysOnly) {
  // The brackets mark whatever went through the lookup: item names and word values such as the
  // address mode do, numbers and the MAC text do not.
  const auto rows = InformationRows::NetworkRows(*_network_info::decode(networkExample()), "mac",
                                                 [](const QString& key) { return "<" + key + ">"; });
  EXPECT_EQ(rows[0], (InfoItem{"<Information_Network_HttpPort>", "80"}));
  EXPECT_EQ(rows[7], (InfoItem{"<Information_Network_Approach>", "<Information_Network_Dynamic>"}));
  EXPECT_EQ(rows[10], (InfoItem{"<Information_Network_MAC>", "mac"}));
}

TEST(OnlineUsers, RecordsAtTheirOffsets) {
  // 100 bytes, n = 2: records of 48 bytes at 4 and 52.
  const auto reply = onlineReply(100, 2, 48, {{text("admin"), 5}, {text("guest"), 6}});
  const auto rows = InformationRows::OnlineUserRows(_online_user_info::decodeReply(reply));
  const std::vector<InfoItem> expected = {{"admin", "10.0.0.5"}, {"guest", "10.0.0.6"}};
  EXPECT_EQ(rows, expected);
  // The 96 bytes after the count, shared by 2 records, give 48 each.
  EXPECT_EQ(_online_user_info::recordSize(100, 2), 48u);
}

TEST(OnlineUsers, LargerRecordsFollowTheLength) {
  // 4 + 3 x 64 bytes: each record is 64 bytes long.
  const auto reply = onlineReply(196, 3, 64, {{text("a"), 1}, {text("b"), 2}, {text("c"), 3}});
  const auto users = _online_user_info::decodeReply(reply);
  ASSERT_EQ(users.size(), 3u);
  EXPECT_EQ(users[2].userName, "c");
  // The address is held as a little-endian number: bytes 10, 0, 0, 3 read as 0x0300000A, with the
  // first octet lowest.
  EXPECT_EQ(users[2].clientAddress, 0x0300000Au);
}

TEST(OnlineUsers, ShortAndHostileReplies) {
  struct Case {
    const char* what;
    size_t size;
    uint32_t n;
    size_t users;
  };
  // The count can limit the users but not add any: 96 bytes hold two records of 48, so a count of
  // 3 or 0xFFFFFFFF still gives two. With 99 bytes the second record would end at 100, so just the
  // first is read.
  const Case cases[] = {
      {"empty", 0, 0, 0},
      {"three bytes", 3, 0, 0},
      {"count only", 4, 1, 0},
      {"n = 0 with records behind", 100, 0, 0},
      {"n = 3 in 100 bytes", 100, 3, 2},
      {"n = 0xFFFFFFFF in 100 bytes", 100, 0xFFFFFFFFu, 2},
      {"one byte short of a record", 51, 1, 0},
      {"exactly one record", 52, 1, 1},
      {"two records promised, one there", 99, 2, 1},
  };
  for (const Case& c : cases) {
    // Exactly size bytes on the heap, so a read past the end shows in the
    // sanitizer build.
    auto reply = onlineReply(c.size, c.n, 48, {{text("x"), 1}, {text("y"), 2}, {text("z"), 3}});
    // onlineReply cannot store a count in three bytes and leaves zeros; with 0xFF an empty result
    // cannot come from reading a zero count.
    if (c.size == 3) reply = {0xFF, 0xFF, 0xFF};
    std::vector<uint8_t> exact(reply.begin(), reply.end());
    EXPECT_EQ(_online_user_info::decodeReply(exact).size(), c.users) << c.what;
  }
}

TEST(OnlineUsers, NamesStayInsideTheirField) {
  std::vector<uint8_t> full(36, 'n');                    // no zero byte: all 36 bytes
  std::vector<uint8_t> latin1 = {'J', 0xF6, 'r', 'g'};  // not UTF-8
  std::vector<uint8_t> utf8 = text("J\xC3\xB6rg");
  std::vector<uint8_t> cut = {0xE2, 0x82};  // a sequence cut short
  const auto reply = onlineReply(4 + 4 * 48, 4, 48, {{full, 1}, {latin1, 2}, {utf8, 3}, {cut, 4}});
  const auto users = _online_user_info::decodeReply(reply);
  // A name that is not valid UTF-8 turns empty but its record stays, so the four users keep their
  // positions.
  ASSERT_EQ(users.size(), 4u);
  EXPECT_EQ(users[0].userName, QString(36, 'n'));
  EXPECT_EQ(users[1].userName, "");
  EXPECT_EQ(users[2].userName, QString::fromUtf8("J\xC3\xB6rg"));
  EXPECT_EQ(users[3].userName, "");
}

TEST(OnlineUsers, NameWithoutZeroAtTheVeryEnd) {
  // The last record's name runs to the last byte of the reply.
  std::vector<uint8_t> reply(52, 'q');
  put32(reply, 0, 1);
  putBytes(reply, 12, {127, 0, 0, 1});
  const auto users = _online_user_info::decodeReply(reply);
  ASSERT_EQ(users.size(), 1u);
  EXPECT_EQ(users[0].userName, QString(36, 'q'));
  EXPECT_EQ(InformationRows::OnlineUserRows(users)[0].m_strItemDetail, "127.0.0.1");
}

TEST(InformationTabs, SystemRowsAndTabsPerFamily) {
  // The texts all differ, so a row that takes the wrong field fails the comparison.
  const InformationRows::DeviceTexts texts{"Hall", "ID-7", "H1", "M2", "K3", "F4", "2013-05-04"};
  // These types share the three short rows and the single tab 1000; of the types tried, 6 alone
  // gets the version rows and the tabs 1001 and 1002.
  for (int type : {4, 5, 7, 0}) {
    const std::vector<InfoItem> expected = {{"Information_System_DeviceName", "Hall"},
                                            {"Information_System_DeviceID", "ID-7"},
                                            {"Information_System_LaunchDate", "2013-05-04"}};
    EXPECT_EQ(InformationRows::SystemRows(type, texts, sameKey), expected) << type;
    EXPECT_EQ(InformationRows::TabTags(type), std::vector<int>{1000}) << type;
  }
  const std::vector<InfoItem> rov3 = {
      {"Information_System_DeviceName", "Hall"},      {"Information_System_DeviceID", "ID-7"},
      {"Information_System_HardVersion", "H1"},       {"Information_System_MCUVersion", "M2"},
      {"Information_System_KernelVersion", "K3"},     {"Information_System_FirmwareVersion", "F4"},
      {"Information_System_LaunchDate", "2013-05-04"}};
  EXPECT_EQ(InformationRows::SystemRows(6, texts, sameKey), rov3);
  EXPECT_EQ(InformationRows::TabTags(6), (std::vector<int>{1000, 1001, 1002}));
}
