// The device item, its UUID text and its row header.
#include "TestEnvironment.h"
#include "devices/DeviceItem.h"
#include "devices/DeviceUUID.h"
#include "devices/ServerListItemHeader.h"
#include "device/ConnectAtom.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSLable.h"

#include <gtest/gtest.h>

TEST(DeviceUUID, BytesArePrintedAsUnpaddedDecimalNumbers) {
  std::array<uint8_t, 16> bytes{};
  bytes[0] = 1;
  bytes[1] = 0;
  bytes[2] = 255;
  EXPECT_EQ(DeviceUUID::fromBytes(bytes), "10255" + QString(13, '0'));
  bytes.fill(255);
  // Sixteen bytes of up to three digits give at most 48 characters, the longest text the validity
  // table accepts.
  EXPECT_EQ(DeviceUUID::fromBytes(bytes).size(), 48);
}

TEST(DeviceUUID, FreshOnesDifferAndAreUsable) {
  const QString a = DeviceUUID::generate();
  const QString b = DeviceUUID::generate();
  EXPECT_NE(a, b);
  EXPECT_TRUE(DeviceUUID::isValid(a));
  // Without padding a byte prints as one to three digits, so the 16 bytes make 16 to 48
  // characters.
  EXPECT_GE(a.size(), 16);
  EXPECT_LE(a.size(), 48);
}

TEST(DeviceUUID, ValidityTable) {
  const struct {
    QString text;
    bool valid;
  } cases[] = {
      {"1", true},
      {QString(48, '9'), true},
      {QString(49, '9'), false},
      {"", false},
      {"12a4", false},
      {"../../x", false},
      {"12 34", false},
      {QString::fromUtf8("١٢٣"), false},  // digits of another script
      {"-1", false},
  };
  for (const auto& c : cases) EXPECT_EQ(DeviceUUID::isValid(c.text), c.valid) << c.text.toStdString();
}

TEST(DeviceItem, NewItemStartsEmptyOnPort80) {
  DeviceItem item;
  EXPECT_TRUE(DeviceUUID::isValid(item.m_strDeviceUUID()));
  EXPECT_EQ(item.m_iDevicePort(), 80);
  EXPECT_TRUE(item.m_strDeviceName().isEmpty());
  EXPECT_TRUE(item.m_strDeviceAddress().isEmpty());
  EXPECT_TRUE(item.m_strDeviceUserName().isEmpty());
  EXPECT_TRUE(item.m_strDeviceUserPassword().isEmpty());
  EXPECT_FALSE(item.m_bConnected());
  EXPECT_FALSE(item.m_bTalkStart());
  ASSERT_NE(item.m_pDeviceAtom(), nullptr);
  EXPECT_EQ(item.m_pDeviceAtom()->deviceUUID(), item.m_strDeviceUUID());
  // The header is made on the first request for it, so an item can exist without any row on
  // screen.
  EXPECT_EQ(item.m_pServerListItemHeader(), nullptr);
}

TEST(DeviceItem, GivenUUIDIsKeptExactly) {
  // Sixty digits are more than isValid accepts, yet the constructor keeps them: checking an id is
  // left to the caller.
  for (const QString& uuid : {QString("12"), QString(60, '7'), QString("1234567890123456789")}) {
    DeviceItem item(uuid);
    EXPECT_EQ(item.m_strDeviceUUID(), uuid);
    EXPECT_EQ(item.m_pDeviceAtom()->deviceUUID(), uuid);
  }
}

TEST(DeviceItem, ResetGivesAFreshConnectionObjectForTheSameDevice) {
  DeviceItem item("42");
  // The old pointer is only compared, never followed, so nothing here relies on the old object
  // outliving the reset.
  const device::ConnectAtom* before = item.m_pDeviceAtom();
  item.ResetDeviceAtom();
  EXPECT_NE(item.m_pDeviceAtom(), before);
  EXPECT_EQ(item.m_pDeviceAtom()->deviceUUID(), "42");
}

TEST(ServerListItemHeader, MadeOnceAndTitledWithTheCurrentName) {
  DeviceItem item;
  item.setM_strDeviceName("Front door");
  ServerListItemHeader* header = item.GetServerListItemHeader({0, 0, 200, 38});
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->m_pTitleLable()->text(), "Front door");
  item.setM_strDeviceName("Back door");
  // The second call ignores its empty frame as far as identity goes: it returns the same header
  // and refreshes the title, which is why it comes before the title check.
  EXPECT_EQ(item.GetServerListItemHeader({}), header);
  EXPECT_EQ(header->m_pTitleLable()->text(), "Back door");
}

TEST(ServerListItemHeader, StartsOutOfEditStateAndMayExpand) {
  ServerListItemHeader header({0, 0, 200, 38});
  EXPECT_FALSE(header.m_bItemExtend());
  EXPECT_TRUE(header.m_bItemCanExtend());
  EXPECT_TRUE(header.m_pDeleteBtn()->isHidden());
  EXPECT_FALSE(header.GetDeleteState());
}

TEST(ServerListItemHeader, EditStateShowsTheDeleteCheckAndMovesTheTitle) {
  ServerListItemHeader header({0, 0, 200, 38});
  header.setEditState(true);
  EXPECT_FALSE(header.m_pDeleteBtn()->isHidden());
  EXPECT_TRUE(header.m_pStateView()->isHidden());
  EXPECT_EQ(platform::ViewFrame::frame(header.m_pTitleLable()).x, 15);
  // The title's right edge stays at the header's width in both layouts: 15 + 185 here and 38 + 162
  // below are both 200.
  EXPECT_EQ(platform::ViewFrame::frame(header.m_pTitleLable()).width, 185);
  header.setEditState(false);
  EXPECT_TRUE(header.m_pDeleteBtn()->isHidden());
  EXPECT_FALSE(header.m_pStateView()->isHidden());
  EXPECT_EQ(platform::ViewFrame::frame(header.m_pTitleLable()).x, 38);
  EXPECT_EQ(platform::ViewFrame::frame(header.m_pTitleLable()).width, 162);
}

namespace {
struct DeleteCounter : ServerListItemHeaderDelegate {
  int clicks = 0;
  void ServerListItemHeaderDelegate_Delete_Clicked() override { ++clicks; }
};
}  // namespace

TEST(ServerListItemHeader, DeleteCheckFlipsAndTellsTheDelegate) {
  ServerListItemHeader header({0, 0, 200, 38});
  DeleteCounter counter;
  header.setDelegate(&counter);
  header.setEditState(true);
  header.m_pDeleteBtn()->click();
  EXPECT_TRUE(header.GetDeleteState());
  // The direct call takes the same path as the click: it flips the state back and notifies again,
  // hence two notifications.
  header.DeleteChooseReponse();
  EXPECT_FALSE(header.GetDeleteState());
  EXPECT_EQ(counter.clicks, 2);
}

TEST(ServerListItemHeader, CannotExpandClearsTheExpandedFlag) {
  ServerListItemHeader header({0, 0, 200, 38});
  header.setHeaderCanExtend(false);
  EXPECT_FALSE(header.m_bItemCanExtend());
  EXPECT_FALSE(header.m_bItemExtend());
}
