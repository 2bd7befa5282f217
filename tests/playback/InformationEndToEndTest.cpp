// The information page against the simulated recorder over loopback: the
// real hub logs in, the page's tabs ask the device, and the device's
// replies, set per test, come back as rows.
#include "HubFakes.h"
#include "LinkTestSupport.h"
#include "SimRov3Information.h"
#include "SimRov3Recorder.h"
#include "TestEnvironment.h"
#include "ProcessStateGuard.h"
#include "devices/DeviceEditor.h"
#include "devices/DeviceHub.h"
#include "devices/DeviceItem.h"
#include "devices/DeviceList.h"
#include "devices/DeviceListFile.h"
#include "device/LinkTimings.h"
#include "platform/CredentialStore.h"
#include "platform/Localizable.h"
#include "platform/LocalSettings.h"
#include "platform/ManualScheduler.h"
#include "platform/Paths.h"
#include "platform/ViewFrame.h"
#include "playback/InformationView.h"
#include "ui/BaseNSTabBar.h"
#include "ui/BaseSkinEdgeView.h"
#include "ui/BaseUITabBarItem.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

using linktest::spinUntil;
using sim::SimRov3Information;

namespace {

// Puts a real DeviceHub between the editor, which adds the device, and the page, which shows it,
// with fakes for the panel and the shell. Members are destroyed in reverse order, so the hub goes
// before the list it refers to, and state, which lends out its clock, goes last.
class InformationLink : public ::testing::Test {
 protected:
  void SetUp() override {
    // The scratch folder has no strings table, so texts read as their keys and the rows can be
    // compared with them.
    platform::Localizable::setResourceDir(testenv::scratchDir("infolink-strings"));
    QFile::remove(DeviceListFile::path());
    ASSERT_TRUE(sim.start());
    editor.setDelegate(&hub);
    hub.setDevicePanel(&panel);
    hub.setPageShell(&shell);
  }
  void TearDown() override {
    // The hub lets go of the page before it is deleted, so no late reply reaches a dead page. The
    // page pointer is still null when SetUp failed early, which delete accepts.
    hub.setInformationPage(nullptr);
    delete page;
    hub.DestroyAllConnect();
    linktest::flushDeferredDeletes();
    platform::Localizable::setResourceDir(QString());
  }

  // Adds the simulated recorder through the editor and runs the event loop until the login is
  // through, for up to 20 seconds. The result is empty when nothing was added; a login that times
  // out fails the expectation but still gives the UUID.
  QString online() {
    editor.OpenForAdd();
    const auto r = editor.SaveEditResponse({"Sim", "127.0.0.1", QString::number(sim.httpPort()), "admin", "secret"});
    EXPECT_TRUE(r.added && spinUntil([&] { return r.added->m_bConnected(); }, 20000));
    return r.added ? r.added->m_strDeviceUUID() : QString();
  }
  // The page must be known to the hub before a tab is clicked, since the replies come back through
  // the hub. Type 6 is the family that gets the network and user tabs.
  void openPage(const QString& uuid) {
    page = new InformationView({0, 0, 900, 700}, hub);
    hub.setInformationPage(page);
    page->SetupDeviceUI(uuid, hub.GetVideoChannelCount(uuid), 6);
    page->show();
  }
  // A press without a release is enough to choose the tab.
  void click(int tag) {
    BaseUITabBarItem* item = page->tabBarView()->getItem(tag);
    QTest::mousePress(item, Qt::LeftButton, {}, item->rect().center());
  }
  bool busy() const { return page->backgroundView()->IsProgressShowing(); }
  int queries(uint32_t command) const { return int(sim.packetsWith(command).size()); }

  ProcessStateGuard state{{.root = "infolink", .recordAlerts = false}};
  platform::ManualScheduler& clock = state.clock();
  sim::SimRov3Recorder sim;
  DeviceList list;
  DeviceListFile file;
  DeviceEditor editor{list, file};
  DeviceHub hub{list};
  hubtest::FakePanel panel;
  hubtest::FakeShell shell;
  InformationView* page = nullptr;
};

}  // namespace

TEST_F(InformationLink, NetworkTabShowsTheDevicesSettings) {
  SimRov3Information::Network network;
  network.dhcp = false;
  network.ddnsConnected = true;
  network.httpPort = 8080;
  network.serverPort = 6036;
  network.address = QByteArray::fromHex("0a000207");  // 10.0.2.7
  sim.information().setNetworkReply(SimRov3Information::networkReply(network));
  const QString uuid = online();
  openPage(uuid);
  click(1001);
  // The reply can only come in once the event loop runs, so the overlay is certain to be up right
  // after the click.
  EXPECT_TRUE(busy());
  ASSERT_TRUE(spinUntil([&] { return !busy(); }, 20000));
  EXPECT_EQ(queries(0x607), 1);
  const auto& rows = page->networkRows();
  ASSERT_EQ(rows.size(), 11u);
  EXPECT_EQ(rows[0].m_strItemDetail, "8080");
  EXPECT_EQ(rows[1].m_strItemDetail, "6036");
  EXPECT_EQ(rows[2].m_strItemDetail, "10.0.2.7");
  EXPECT_EQ(rows[7].m_strItemDetail, "Information_Network_StaticIP");
  EXPECT_EQ(rows[9].m_strItemDetail, "Information_Network_Connected");
  EXPECT_EQ(rows[10].m_strItemName, "Information_Network_MAC");
  // The MAC is compared with the hub's own value; the check after it keeps two empty strings from
  // passing as a match.
  EXPECT_EQ(rows[10].m_strItemDetail, hub.GetDeviceMAC(uuid));
  EXPECT_FALSE(rows[10].m_strItemDetail.isEmpty());

  // A reply one byte short: the overlay goes, the rows stay.
  sim.information().setNetworkReply(SimRov3Information::networkReply(network).left(39));
  click(1001);
  ASSERT_TRUE(spinUntil([&] { return !busy(); }, 20000));
  // The tab was selected already, and the second click still sent a second query.
  EXPECT_EQ(queries(0x607), 2);
  EXPECT_EQ(page->networkRows()[0].m_strItemDetail, "8080");
}

TEST_F(InformationLink, OnlineUserTabShowsWhoIsLoggedIn) {
  sim.information().setOnlineUserReply(SimRov3Information::onlineUserReply(
      {{"admin", QByteArray::fromHex("c0a80164")}, {"night", QByteArray::fromHex("c0a80121")}}, 64));
  openPage(online());
  click(1002);
  ASSERT_TRUE(spinUntil([&] { return !busy(); }, 20000));
  ASSERT_EQ(page->onlineUserRows().size(), 2u);
  EXPECT_EQ(page->onlineUserRows()[0].m_strItemName, "admin");
  EXPECT_EQ(page->onlineUserRows()[1].m_strItemName, "night");
  EXPECT_EQ(page->onlineUserRows()[1].m_strItemDetail, "192.168.1.33");

  // A count far beyond the bytes sent: only the records that are there.
  QByteArray hostile = SimRov3Information::onlineUserReply({{"one", QByteArray::fromHex("7f000001")}});
  // The count takes up the first four bytes, so this promises 4294967295 records where one
  // follows.
  hostile[0] = hostile[1] = hostile[2] = hostile[3] = char(0xFF);
  sim.information().setOnlineUserReply(hostile);
  click(1002);
  ASSERT_TRUE(spinUntil([&] { return !busy(); }, 20000));
  ASSERT_EQ(page->onlineUserRows().size(), 1u);
  EXPECT_EQ(page->onlineUserRows()[0].m_strItemDetail, "127.0.0.1");

  // An empty but valid answer clears the rows, whereas the short network reply above leaves them.
  sim.information().setOnlineUserReply(SimRov3Information::onlineUserReply({}));
  click(1002);
  ASSERT_TRUE(spinUntil([&] { return !busy(); }, 20000));
  EXPECT_TRUE(page->onlineUserRows().empty());
  EXPECT_EQ(queries(0x603), 3);
}
