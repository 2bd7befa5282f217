// The information page on a recording main view: its tabs and system rows
// per family, the queries of every visit under the busy overlay, the two
// replies as rows (and what bad replies leave), and an off-line device.
#include "InformationMainView.h"
#include "TestEnvironment.h"
#include "ProcessStateGuard.h"
#include "devices/DeviceItem.h"
#include "platform/AlertService.h"
#include "platform/Localizable.h"
#include "platform/RecordingAlertPresenter.h"
#include "platform/ViewFrame.h"
#include "platform/ViewPoint.h"
#include "playback/InformationView.h"
#include "ui/BaseNSTabBar.h"
#include "ui/BaseSkinEdgeView.h"
#include "ui/BaseUITabBarItem.h"

#include <QPointer>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using playback::InfoItem;

namespace playback {
// GoogleTest finds this by argument-dependent lookup, so it has to be in InfoItem's namespace. A
// failed comparison then prints rows as {name, detail} instead of raw bytes.
void PrintTo(const InfoItem& item, std::ostream* os) {
  *os << '{' << item.m_strItemName.toStdString() << ", " << item.m_strItemDetail.toStdString() << '}';
}
}  // namespace playback

namespace {

const QString kInformationUuid = QStringLiteral("1234567890");

// Builds a network reply of any length: a smaller size cuts the example off, a larger one pads it
// with zeros. The rows it has to produce at the full 40 bytes are listed in
// NetworkExampleFillsTheRowsInOrder.
std::vector<uint8_t> networkExample(size_t size = 40) {
  std::vector<uint8_t> b(size, 0);
  const uint8_t head[] = {1, 0, 0, 0, 80, 0, 0x28, 0x23, 192, 168, 1, 10, 255, 255, 255, 0, 192, 168, 1, 1,
                          8, 8, 8, 8, 1, 1, 1, 1, 1, 0, 0, 0};
  // The head has 32 bytes, so a 40-byte reply ends in eight zeros. The check against size keeps
  // the empty and the cut-off reply in bounds.
  for (size_t i = 0; i < sizeof head && i < size; ++i) b[i] = head[i];
  return b;
}

// n at offset 0, then 48-byte records with 10.0.0.<k + 1> and the name.
std::vector<uint8_t> onlineReply(size_t size, uint32_t n, const std::vector<std::string>& names) {
  std::vector<uint8_t> b(size, 0);
  // The count goes in lowest byte first, so 3 becomes 3, 0, 0, 0.
  for (int i = 0; i < 4 && size_t(i) < size; ++i) b[size_t(i)] = uint8_t(n >> (8 * i));
  // A record is written only when it fits whole. In 100 bytes there is room for 4 + 2 * 48 = 100,
  // so a third name is dropped while n may still promise it.
  for (size_t k = 0; k < names.size() && 4 + (k + 1) * 48 <= size; ++k) {
    uint8_t* record = b.data() + 4 + k * 48;
    record[8] = 10;
    record[11] = uint8_t(k + 1);
    // The name starts at byte 12 of its 48, so it may have at most 36 bytes before it runs into
    // the next record. What it leaves unused stays zero.
    std::copy(names[k].begin(), names[k].end(), record + 12);
  }
  return b;
}

// Shows the page in a real window over a main view that only notes the queries; the tests hand the
// replies to the page themselves. The window owns the page and is declared after main and device,
// so the page is destroyed while both still exist.
class InformationPage : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty strings table: every text reads as its key.
    platform::Localizable::setResourceDir(testenv::scratchDir("info-strings"));
    main.texts = {{"name", "Hall"}, {"id", "ID-7"},      {"mac", "00-1a-2b-0a-ff-01"}, {"software", "F4"},
                  {"date", "2011-03-09"}, {"hardware", "H1"}, {"mcu", "M2"},          {"kernel", "K3"}};
    // A tab that needs the device queries it only while it counts as connected;
    // OfflineDeviceKeepsTheTabShown takes this back.
    device.setM_bConnected(true);
    main.devices = {&device};
    window.resize(900, 700);
    page = new InformationView({0, 0, 900, 700}, main);
    platform::ViewFrame::addSubview(&window, page);
    // Qt calls a widget visible only when its ancestors are shown too, so the visibility checks
    // need the window on screen.
    window.show();
  }
  void TearDown() override {
    platform::Localizable::setResourceDir(QString());
  }

  // A failed ASSERT_NE leaves this helper but not the test that called it.
  void click(int tag) {
    BaseUITabBarItem* item = page->tabBarView()->getItem(tag);
    ASSERT_NE(item, nullptr) << tag;
    QTest::mousePress(item, Qt::LeftButton, {}, item->rect().center());
  }
  bool busy() const { return page->backgroundView()->IsProgressShowing(); }
  // Reads through the table's model, so a test sees the text the table displays and not just the
  // page's list of rows.
  QString cell(QTableView* table, int row, int column) const {
    return table->model()->index(row, column).data().toString();
  }
  // The reply goes straight into the page without an event loop, so overlay and rows can be
  // checked on the next line.
  void network(const std::vector<uint8_t>& reply) {
    page->OnGetNetworkInformation(reply.data(), int(reply.size()));
  }
  void users(const std::vector<uint8_t>& reply) {
    page->OnGetOnlineClientInformation(reply.data(), int(reply.size()));
  }

  ProcessStateGuard state{{.manualClock = false}};
  InformationMainView main;
  DeviceItem device{kInformationUuid};
  platform::RecordingAlertPresenter* alerts = state.alerts();
  QWidget window;
  InformationView* page = nullptr;
};

}  // namespace

TEST_F(InformationPage, OtherFamiliesGetTheSystemTabWithThreeRows) {
  // The three types use the same page in turn, so the second and third pass also replace the tabs
  // built before them.
  for (int type : {4, 5, 7}) {
    page->SetupDeviceUI(kInformationUuid, 4, type);
    ASSERT_NE(page->tabBarView(), nullptr);
    ASSERT_EQ(page->tabBarView()->items().size(), 1) << type;
    EXPECT_EQ(page->tabBarView()->items()[0]->tag(), 1000);
    EXPECT_EQ(page->tabBarView()->selectedItem()->tag(), 1000);
    const std::vector<InfoItem> rows = {{"Information_System_DeviceName", "Hall"},
                                        {"Information_System_DeviceID", "ID-7"},
                                        {"Information_System_LaunchDate", "2011-03-09"}};
    EXPECT_EQ(page->systemRows(), rows) << type;
    EXPECT_EQ(page->systemTable()->model()->rowCount(), 3);
    EXPECT_TRUE(page->systemView()->isVisible());
    EXPECT_FALSE(page->networkView()->isVisible());
    EXPECT_FALSE(page->onlineUserView()->isVisible());
  }
}

TEST_F(InformationPage, Rov3GetsThreeTabsAndSevenRows) {
  page->SetupDeviceUI(kInformationUuid, 4, 6);
  QList<int> tags;
  for (const auto& item : page->tabBarView()->items()) tags << item->tag();
  EXPECT_EQ(tags, (QList<int>{1000, 1001, 1002}));
  ASSERT_EQ(page->systemRows().size(), 7u);
  EXPECT_EQ(page->systemRows()[5], (InfoItem{"Information_System_FirmwareVersion", "F4"}));
  // Column 0 holds the name of a row and column 1 its detail.
  EXPECT_EQ(cell(page->systemTable(), 2, 0), "Information_System_HardVersion");
  EXPECT_EQ(cell(page->systemTable(), 2, 1), "H1");
  // Building the page asks the device for nothing; the two reply tables stay empty until a tab is
  // clicked and answered.
  EXPECT_EQ(page->networkTable()->model()->rowCount(), 0);
  EXPECT_EQ(page->onlineUserTable()->model()->rowCount(), 0);
  EXPECT_TRUE(main.queries.isEmpty());
}

TEST_F(InformationPage, EmptyUuidGivesTheFrameWithoutTabBar) {
  // Without a UUID only the background view is built, so the replies sent below find no tables to
  // fill.
  page->SetupDeviceUI(QString(), 0, 0);
  ASSERT_NE(page->backgroundView(), nullptr);
  EXPECT_TRUE(page->backgroundView()->isVisible());
  EXPECT_EQ(page->tabBarView(), nullptr);
  EXPECT_EQ(page->systemView(), nullptr);
  // Stray replies change nothing and break nothing.
  network(networkExample());
  users(onlineReply(100, 2, {"a", "b"}));
  EXPECT_TRUE(page->networkRows().empty());
}

TEST_F(InformationPage, EveryVisitQueriesUnderTheOverlay) {
  page->SetupDeviceUI(kInformationUuid, 4, 6);
  click(1001);
  EXPECT_TRUE(page->networkView()->isVisible());
  EXPECT_FALSE(page->systemView()->isVisible());
  EXPECT_TRUE(busy());
  network(networkExample());
  EXPECT_FALSE(busy());
  // The system rows come from the main view's texts, so going back to this tab needs neither a
  // query nor the overlay.
  click(1000);
  EXPECT_TRUE(page->systemView()->isVisible());
  EXPECT_FALSE(busy());
  // The network rows are filled by now, yet a new visit asks again. This query is left unanswered,
  // and the click on the users tab still sends its own.
  click(1001);
  click(1002);
  EXPECT_TRUE(page->onlineUserView()->isVisible());
  EXPECT_TRUE(busy());
  EXPECT_EQ(main.queries, (QStringList{"network " + kInformationUuid, "network " + kInformationUuid, "users " + kInformationUuid}));
}

TEST_F(InformationPage, NetworkExampleFillsTheRowsInOrder) {
  page->SetupDeviceUI(kInformationUuid, 4, 6);
  click(1001);
  network(networkExample());
  // Joining name and detail lets one comparison check the texts, their number and their order.
  QStringList shown;
  for (int row = 0; row < page->networkTable()->model()->rowCount(); ++row)
    shown << cell(page->networkTable(), row, 0) + "=" + cell(page->networkTable(), row, 1);
  EXPECT_EQ(shown, (QStringList{"Information_Network_HttpPort=80",
                                "Information_Network_ServerPort=9000",
                                "Information_Network_IPAddress=192.168.1.10",
                                "Information_Network_SubMask=255.255.255.0",
                                "Information_Network_Gateway=192.168.1.1",
                                "Information_Network_OneDNS=8.8.8.8",
                                "Information_Network_TwoDNS=1.1.1.1",
                                "Information_Network_Approach=Information_Network_Dynamic",
                                "Information_Network_Status=Information_Network_Connected",
                                "Information_Network_DDNS=Information_Network_UnConnected",
                                "Information_Network_MAC=00-1a-2b-0a-ff-01"}));
}

TEST_F(InformationPage, ShortNetworkRepliesHideTheOverlayAndKeepTheRows) {
  page->SetupDeviceUI(kInformationUuid, 4, 6);
  click(1001);
  network(networkExample());
  const auto before = page->networkRows();
  // An empty reply and one a byte short of 40. Each pass clicks first, since only an overlay that
  // is up can show that the bad reply takes it down.
  for (size_t size : {size_t(0), size_t(39)}) {
    click(1001);
    ASSERT_TRUE(busy());
    network(networkExample(size));
    EXPECT_FALSE(busy()) << size;
    EXPECT_EQ(page->networkRows(), before) << size;
  }
  page->OnGetNetworkInformation(nullptr, 40);
  EXPECT_EQ(page->networkRows(), before);
  // The extra byte is a trailing zero, so the rows have to read as before.
  network(networkExample(41));
  EXPECT_EQ(page->networkRows(), before);
}

TEST_F(InformationPage, OnlineRepliesReplaceTheRows) {
  page->SetupDeviceUI(kInformationUuid, 4, 6);
  click(1002);
  users(onlineReply(100, 2, {"admin", "guard"}));
  EXPECT_FALSE(busy());
  ASSERT_EQ(page->onlineUserTable()->model()->rowCount(), 2);
  EXPECT_EQ(cell(page->onlineUserTable(), 0, 0), "admin");
  EXPECT_EQ(cell(page->onlineUserTable(), 1, 1), "10.0.0.2");
  // Three promised in 100 bytes: the two that are there.
  users(onlineReply(100, 3, {"a", "b", "c"}));
  EXPECT_EQ(page->onlineUserRows().size(), 2u);
  // The count decides, not the bytes: both records are present, but 0 are announced and the table
  // empties.
  users(onlineReply(100, 0, {"a", "b"}));
  EXPECT_EQ(page->onlineUserTable()->model()->rowCount(), 0);
  users(onlineReply(100, 2, {"a", "b"}));
  // Three bytes cannot hold the count. The two rows put in just before have to go, unlike the
  // network rows, which outlive a short reply.
  users({1, 0, 0});
  EXPECT_EQ(page->onlineUserTable()->model()->rowCount(), 0);
}

TEST_F(InformationPage, OfflineDeviceKeepsTheTabShown) {
  page->SetupDeviceUI(kInformationUuid, 4, 6);
  // The device drops out after the tabs were built, so it is the click that meets the off-line
  // state.
  device.setM_bConnected(false);
  click(1001);
  ASSERT_EQ(alerts->shown().size(), 1);
  EXPECT_EQ(alerts->current().message, "Device_State_Offline");
  EXPECT_TRUE(page->systemView()->isVisible());
  EXPECT_FALSE(page->networkView()->isVisible());
  EXPECT_FALSE(busy());
  EXPECT_TRUE(main.queries.isEmpty());
  // The bar has marked the chosen tab all the same.
  EXPECT_EQ(page->tabBarView()->selectedItem()->tag(), 1001);
}

TEST_F(InformationPage, UnknownDeviceAsksAndTheOverlayStays) {
  // With no device item there is no state to call off-line: the query goes out without an alert,
  // and the overlay waits for an answer that this test does not send.
  main.devices.clear();
  page->SetupDeviceUI(kInformationUuid, 4, 6);
  click(1002);
  EXPECT_EQ(main.queries, QStringList{"users " + kInformationUuid});
  EXPECT_TRUE(busy());
  EXPECT_TRUE(alerts->shown().isEmpty());
}

TEST_F(InformationPage, RebuildDropsTheOldRowsAndOverlay) {
  page->SetupDeviceUI(kInformationUuid, 4, 6);
  click(1001);
  network(networkExample());
  click(1002);
  ASSERT_TRUE(busy());
  // The users query is still open here. The new frame for type 5 must start without its overlay,
  // without the network rows and with the system tab alone.
  page->SetupDeviceUI(kInformationUuid, 4, 5);
  EXPECT_FALSE(busy());
  EXPECT_TRUE(page->networkRows().empty());
  EXPECT_EQ(page->tabBarView()->items().size(), 1);
}

TEST_F(InformationPage, TablesOfAnOldFrameReadNothingOnceThePageIsGone) {
  page->SetupDeviceUI(kInformationUuid, 4, 6);
  // The QPointer follows the table past the rebuild and turns null once the table is destroyed.
  QPointer<QTableView> old = page->systemTable();
  ASSERT_EQ(old->model()->rowCount(), 7);
  page->SetupDeviceUI(kInformationUuid, 4, 6);  // the old frame goes later, its layout still to come
  ASSERT_TRUE(old);
  // The old table no longer reads the page's rows: it reports 0 although the rebuilt page has
  // seven.
  EXPECT_EQ(old->model()->rowCount(), 0);
  // A deleted child leaves its parent's list, so the window does not delete the page a second
  // time.
  delete page;
  page = nullptr;
  ASSERT_TRUE(old);
  EXPECT_EQ(old->model()->rowCount(), 0);  // what its pending layout asks
  // The old frame is deleted by the event loop, which has to run before the pointer clears.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !old; }));
}
