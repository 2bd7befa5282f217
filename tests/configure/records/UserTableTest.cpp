// The user table (item 278): records to accounts and back byte for byte,
// the rights the dialog's boxes make, the group presets, the dialogs' checks.
#include <gtest/gtest.h>

#include "TestBytes.h"
#include "configure/records/UserChecks.h"
#include "configure/records/UserRights.h"
#include "configure/records/UserTable.h"

using configure::Account;
using configure::UserChecks;
using configure::UserRights;
using configure::UserTable;
using configure::_user_info;

namespace {

// One 140-byte record written by hand.
TestBytes& record(TestBytes& out, uint32_t group, const std::string& name, const std::string& password,
                  uint32_t authority = 0x7FF, uint64_t mask = 0xF) {
  // The name and the group together tell a used slot from a free one in these tests; the first
  // word is 1 in both kinds.
  out.u32(1).u32(authority).u32(group);
  // The six masks differ by their index, so two of them swapped on the way back would break the
  // byte comparison.
  for (int m = 0; m < 6; ++m) out.u64(mask + m);
  out.text(name, 36).text(password, 36);
  for (uint32_t b : {0x00, 0x1A, 0x2B, 0x0A, 0xFF, 0x01}) out.u8(b);
  return out.zeros(2);
}

// Slots start at byte 20, after the 12-byte block head and one 8-byte item head.
std::vector<uint8_t> slot(const std::vector<uint8_t>& block, size_t s) {
  const auto at = block.begin() + 20 + static_cast<std::ptrdiff_t>(140 * s);
  return {at, at + 140};
}

}  // namespace

TEST(UserTable, SlotsInUseAreListedAndSavedPackedFromSlotZero) {
  TestBytes reply;
  std::vector<std::vector<uint8_t>> used;
  for (size_t s = 0; s < 64; ++s) {
    TestBytes one;
    // Used slots lie apart on purpose: 0, 5 and 9 must come back as 0, 1 and 2. The free slots
    // still carry a password, masks and a hardware address, and none of that may get them listed.
    const bool inUse = s == 0 || s == 5 || s == 9;
    record(one, inUse ? (s == 0 ? 1 : 4) : 0, inUse ? "user" + std::to_string(s) : "", "pw");
    if (inUse) used.push_back(one.b);
    reply.b.insert(reply.b.end(), one.b.begin(), one.b.end());
  }
  const auto accounts = UserTable::read(reply.b);
  ASSERT_EQ(accounts.size(), 3u);
  EXPECT_EQ(accounts[1].name(), "user5");
  EXPECT_EQ(UserTable::macText(accounts[0]), "00-1A-2B-0A-FF-01");
  const auto block = UserTable::saveBlock(accounts);
  // The block is full size however few accounts there are: 20 + 64 * 140 = 8980.
  ASSERT_EQ(block.size(), 8980u);
  EXPECT_EQ(TestBytes::get32(block, 0), 12u);
  EXPECT_EQ(TestBytes::get32(block, 4), 1u);
  // This 3 is the third word of the block head and not the number of accounts, which only happens
  // to be three here. The record page's block with six items has the same 3.
  EXPECT_EQ(TestBytes::get32(block, 8), 3u);
  EXPECT_EQ(TestBytes::get16(block, 12), 278u);
  // The item head gives all 64 slots and not the three in use.
  EXPECT_EQ(TestBytes::get16(block, 14), 64u);
  EXPECT_EQ(TestBytes::get16(block, 16), 8960u);
  EXPECT_EQ(TestBytes::get16(block, 18), 140u);
  for (size_t s = 0; s < 3; ++s) EXPECT_EQ(slot(block, s), used[s]) << s;
  // Slots past the accounts are zeroed in full, so what the reply held in its free slots is not
  // sent back.
  for (size_t s = 3; s < 64; ++s) EXPECT_EQ(slot(block, s), std::vector<uint8_t>(140, 0)) << s;
}

TEST(UserTable, BadRepliesListWhatLiesWhollyInTheFirstSixtyFourSlots) {
  struct Case {
    const char* name;
    size_t records;
    size_t extra;
    size_t listed;
  };
  // Each case gives whole records and extra zero bytes. 139 bytes are one short of a record and
  // list nothing, 70 bytes after a whole record are passed over, and records beyond the 64th are
  // not listed.
  const Case cases[] = {{"empty", 0, 0, 0},     {"short", 0, 139, 0}, {"one and a bit", 1, 70, 1},
                        {"a hundred", 100, 0, 64}, {"sixty-four", 64, 3, 64}};
  for (const Case& c : cases) {
    TestBytes reply;
    for (size_t s = 0; s < c.records; ++s) record(reply, 4, "u" + std::to_string(s), "");
    reply.zeros(c.extra);
    EXPECT_EQ(UserTable::read(reply.b).size(), c.listed) << c.name;
  }
  TestBytes odd;
  // A group number without a label does not hide the account: it is listed, and the empty key
  // leaves the dialog with no label for it.
  record(odd, 7, "odd", "");
  const auto accounts = UserTable::read(odd.b);
  ASSERT_EQ(accounts.size(), 1u);
  EXPECT_TRUE(UserTable::groupLabelKey(accounts[0].group()).isEmpty());
}

TEST(UserTable, TextsThatAreNotUtf8GoBackUnchangedAndAreShownReplaced) {
  TestBytes reply;
  // 0xFF and 0xFE occur nowhere in UTF-8, and 0xC3 needs a following byte that "(" is not.
  // Decoding and encoding such text again would change it, so the account has to keep the raw
  // bytes.
  record(reply, 4, std::string("bad\xFF\xFEname"), std::string("\xC3(pw"));
  record(reply, 4, std::string(36, 'L'), "x");
  auto accounts = UserTable::read(reply.b);
  ASSERT_EQ(accounts.size(), 2u);
  EXPECT_TRUE(accounts[0].name().contains(QChar(0xFFFD)));
  EXPECT_EQ(accounts[1].nameBytes().size(), 36) << "a name without a zero byte is its 36 bytes";
  // A new account is appended before saving, to show that adding one does not cause the texts of
  // the others to be written anew.
  Account added;
  added.setGroup(2);
  added.setName(QStringLiteral("new"));
  accounts.push_back(added);
  const auto block = UserTable::saveBlock(accounts);
  EXPECT_EQ(slot(block, 0), std::vector<uint8_t>(reply.b.begin(), reply.b.begin() + 140));
  EXPECT_EQ(slot(block, 1), std::vector<uint8_t>(reply.b.begin() + 140, reply.b.end()));
  EXPECT_EQ(UserTable::indexOfName(accounts, QByteArray("bad\xFF\xFEname")), 0) << "names are matched as bytes";
}

TEST(UserTable, SixtyFiveAccountsWriteTheFirstSixtyFour) {
  std::vector<Account> accounts(65);
  for (size_t i = 0; i < accounts.size(); ++i) {
    accounts[i].setGroup(4);
    accounts[i].setName(QString::number(i));
  }
  const auto block = UserTable::saveBlock(accounts);
  ASSERT_EQ(block.size(), 8980u);
  // Slot 63 is the last one and holds the 64th account, "63". The 65th is left out, and the block
  // does not grow.
  EXPECT_EQ(Account(*_user_info::decode(slot(block, 63))).name(), "63");
  // The limit is met at 64: that many accounts refuse another, while 63 leave room for one. An
  // empty key means no objection.
  EXPECT_EQ(UserChecks::canAdd(std::vector<Account>(64)), "Configure_Account_MaxCount");
  EXPECT_TRUE(UserChecks::canAdd(std::vector<Account>(63)).isEmpty());
}

TEST(UserRights, BoxesMakeTheRightsWordAndMasks) {
  TestBytes one;
  // The word is 0xC003. The mask has bits 0 and 1 for channels 0 and 1, and bits 48 to 63 for
  // channels the device lacks.
  record(one, 4, "kept", "", 0x4000 | 0x8000 | 0x2 | 0x1, 0xFFFF'0000'0000'0003ull);
  Account account(*_user_info::decode(one.b));
  // Listed and saved: the word as read.
  EXPECT_EQ(account.authority(), 0xC003u);
  // The second argument tells whether the device is an NVR. Off an NVR the DigitalDevice box stays
  // clear although 0x8000 is set in the word.
  UserRights::Form form = UserRights::of(account, false);
  EXPECT_FALSE(form.general[UserRights::DigitalDevice]);
  EXPECT_TRUE(form.channelRight[UserRights::LiveView]);
  EXPECT_TRUE(form.channels[UserRights::LiveView][0]);
  // Bit 2 of the mask is clear, so channel 2 has no tick.
  EXPECT_FALSE(form.channels[UserRights::LiveView][2]);
  UserRights::apply(form, false, 40, false, account);
  EXPECT_EQ(account.authority(), 0x3u) << "an edit drops 0x4000, and 0x8000 off an NVR";
  // Channels 32 to 39 keep their bits as read; 40 and up are beyond the device.
  EXPECT_EQ(static_cast<uint64_t>(account.mask(_user_info::LiveCH)), 0x0000'0000'0000'0003ull);
  TestBytes high;
  // Bits 36 to 39 are set, inside the 40 channels of the device, so an edit must carry them
  // through where it dropped bits 48 to 63 above.
  record(high, 4, "high", "", 0x3, 0x0000'00F0'0000'0003ull);
  Account wide(*_user_info::decode(high.b));
  UserRights::apply(UserRights::of(wide, true), true, 40, false, wide);
  EXPECT_EQ(static_cast<uint64_t>(wide.mask(_user_info::LiveCH)), 0x0000'00F0'0000'0003ull);

  Account fresh;
  // The fourth argument marks a new account. Its mask is then filled for the channel count, 40 one
  // bits, with no earlier mask to keep.
  UserRights::apply(UserRights::newAccount(), true, 40, true, fresh);
  EXPECT_EQ(static_cast<uint64_t>(fresh.mask(_user_info::RecordCH)), 0x0000'00FF'FFFF'FFFFull)
      << "a new account gets every channel";
  // The sum is 0x247F. 0x8000 is missing even though this is an NVR, so a new account starts
  // without that right.
  EXPECT_EQ(fresh.authority(), 0x1u | 0x2 | 0x4 | 0x8 | 0x10 | 0x20 | 0x40 | 0x2000 | 0x400);
}

TEST(UserRights, GroupPresetsSetTheGeneralBoxesOnly) {
  UserRights::Form form = UserRights::newAccount();
  // The form is set against the preset first: ShutDown must be turned off by group 2, while
  // DigitalDevice and the Backup right must come through as they are.
  form.general[UserRights::ShutDown] = true;
  form.general[UserRights::DigitalDevice] = true;
  form.channelRight[UserRights::Backup] = false;
  UserRights::applyGroupPreset(2, form);
  EXPECT_TRUE(form.general[UserRights::LogSearch]);
  EXPECT_TRUE(form.general[UserRights::SystemSetup]);
  EXPECT_FALSE(form.general[UserRights::ShutDown]);
  EXPECT_TRUE(form.general[UserRights::DiskManagement]);
  EXPECT_TRUE(form.general[UserRights::DigitalDevice]) << "kept";
  EXPECT_FALSE(form.channelRight[UserRights::Backup]) << "kept";
  // Presets follow one another on the same form, so group 4 has to clear SystemSetup, which group
  // 2 left on.
  UserRights::applyGroupPreset(4, form);
  EXPECT_FALSE(form.general[UserRights::SystemSetup]);
  EXPECT_TRUE(form.general[UserRights::RemoteLogin]);
  EXPECT_TRUE(form.general[UserRights::TwoWayAudio]);
  const UserRights::Form before = form;
  // Group 1 has no preset, and the boxes stay as group 4 left them.
  UserRights::applyGroupPreset(1, form);
  EXPECT_EQ(form.general, before.general);
}

TEST(UserChecks, DialogChecksInTheirOrder) {
  std::vector<Account> listed(1);
  listed[0].setGroup(1);
  listed[0].setName(QStringLiteral("admin"));
  listed[0].setPassword(QStringLiteral("secret"));
  struct Case {
    QString name, password, confirm;
    uint32_t maxName, maxPassword;
    const char* alert;
  };
  // The first row has both a taken name and unequal passwords, and the name is reported. Names
  // differ by case, so "Admin" is free, and its empty password is accepted. Three letters of two
  // UTF-8 bytes each make 6, over a limit of 5, so length is counted in bytes. A name limit of 0
  // refuses "bob" and does not mean unlimited.
  const Case cases[] = {
      {"admin", "x", "y", 16, 16, "Configure_Account_Username_Exist"},
      {"Admin", "", "", 16, 16, ""},
      {"", "", "", 16, 16, "Configure_Account_Username_Invalid"},
      {"abcde", "", "", 4, 16, "Configure_Account_Username_Invalid"},
      {QString(3, QChar(0x00E9)), "", "", 5, 16, "Configure_Account_Username_Invalid"},
      {"bob", "x", "x", 0, 16, "Configure_Account_Username_Invalid"},
      {"bob", "12345", "12345", 16, 4, "Configure_Account_Password_Invalid"},
      {"bob", "pw", "pW", 16, 16, "Configure_Account_Password_Mismatch"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(UserChecks::add(listed, c.name, c.password, c.confirm, c.maxName, c.maxPassword), c.alert)
        << c.name.toStdString();
  }
  const Account& me = listed[0];
  // The old password has to match before a new one is accepted.
  EXPECT_EQ(UserChecks::changePassword(me, "wrong", "new", "new", 16), "Configure_Account_Password_OldCheck");
  // An empty new password is refused here, although an account may be added with one.
  EXPECT_EQ(UserChecks::changePassword(me, "secret", "", "", 16), "Configure_Account_Password_Invalid");
  // "longer" has 6 characters against a limit of 4. The confirmation matches, so the length alone
  // is at fault.
  EXPECT_EQ(UserChecks::changePassword(me, "secret", "longer", "longer", 4), "Configure_Account_Password_Invalid");
  EXPECT_EQ(UserChecks::changePassword(me, "secret", "new", "neW", 16), "Configure_Account_Password_Mismatch");
  EXPECT_EQ(UserChecks::changePassword(me, "secret", "new", "new", 16), "");
}
