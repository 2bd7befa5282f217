// The device panel on the offscreen screen: the tree from the file, the
// buttons and the editor with its alerts, channel rows of a connected
// device, clicks that start live video, and the flat list.
#include "ControlsFixture.h"
#include "HubFakes.h"
#include "LinkTestSupport.h"
#include "PixelProbe.h"
#include "SimRov3Recorder.h"
#include "TestEnvironment.h"
#include "ProcessStateGuard.h"
#include "devices/DeviceHub.h"
#include "devices/DeviceItem.h"
#include "devices/DeviceListFile.h"
#include "devices/ServerListView.h"
#include "devices/ServerListView_Delegate.h"
#include "device/LinkTimings.h"
#include "platform/CredentialStore.h"
#include "platform/ImageView.h"
#include "platform/LocalSettings.h"
#include "platform/Paths.h"
#include "platform/Plist.h"
#include "platform/PlistValue.h"
#include "platform/TextFormat.h"
#include "platform/Popover.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSLable.h"
#include "ui/GlobalFunctions.h"
#include "ui/LimitedLineEdit.h"
#include "ui/NSMyOutLineView.h"
#include "ui/PreferencesSaveAlert.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QWindow>

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

using linktest::spinUntil;
using platform::PlistValue;

namespace {

// Builds one device record as the device list file holds it: an array of six strings in fixed
// order, which are name, address, port, user name, password and UUID. The panel finds each value
// by its position, so the order must not change. A test that needs another port or a password
// builds its own array.
PlistValue entry(const QString& name, const QString& address, const QString& uuid) {
  PlistValue a = PlistValue::array();
  for (const QString& s : {name, address, QString("80"), QString("admin"), QString(""), uuid}) a.append(PlistValue::string(s));
  return a;
}

// Turns each notification into a line of text, so that a test can compare the whole sequence at
// once, order and count included, such as "delete Shop" followed by nothing else.
struct PanelEvents : ServerListView_Delegate {
  QStringList calls;
  // Holds keys of the form "uuid/channel", for example "11/2". The panel is told that a channel is
  // playing exactly when its key is in this set.
  QSet<QString> playing;
  // Stays -1 until a delete is reported, so a test can tell "never called" from a list that was
  // empty at the call.
  int listSizeAtDelete = -1;
  // Must be set before a device can be deleted, because the delete callback reads the panel's list
  // through it.
  ServerListView* panel = nullptr;
  void ServerListView_Delegate_Device_Add(DeviceItem* item) override { calls << "add " + item->m_strDeviceName(); }
  // The flag is written as 1 or 0, so a save that asks for a reconnect reads "modify Yard 1" and
  // one that doesn't reads "modify Garden 0".
  void ServerListView_Delegate_Device_Modify(DeviceItem* item, bool re) override {
    calls << QString("modify %1 %2").arg(item->m_strDeviceName()).arg(re);
  }
  void ServerListView_Delegate_Device_Delete(DeviceItem* item) override {
    // The count is taken inside the callback. Read later it would be one lower, and the order of
    // telling and removing could no longer be seen.
    listSizeAtDelete = panel->m_pServerListArray().count();
    calls << "delete " + item->m_strDeviceName();
  }
  void ServerListView_Delegate_PlayChannel(DeviceItem* item, int ch) override {
    calls << QString("play %1 %2").arg(item->m_strDeviceName()).arg(ch);
  }
  void ServerListView_Delegate_List_Header_Click(DeviceItem* item) override { calls << "chosen " + item->m_strDeviceName(); }
  bool IsDevicePlaying(const QString& uuid, int ch) override { return playing.contains(QString("%1/%2").arg(uuid).arg(ch)); }
};

// Each test starts with no device list file and no panel. A test writes the file it needs first
// and then builds the panel, since the panel's rows come from the file while it is being
// constructed.
class PanelTest : public ::testing::Test {
 protected:
  // Runs after the members are built, so the path already points into the folder set up by env
  // when the file is removed.
  void SetUp() override {
    QFile::remove(DeviceListFile::path());
  }
  // The rows of the file are in the tree when this returns, so the file has to be written before
  // the call. The event recorder gets its panel pointer before it becomes the delegate, because
  // its delete callback dereferences that pointer.
  ServerListView* makePanel() {
    panel = env.add(new ServerListView({0, 0, 260, 600}));
    events.panel = panel;
    panel->setDelegate(&events);
    return panel;
  }
  // The panel's rebuild asked for meanwhile, which waits for the event loop.
  void rebuilt() { QCoreApplication::sendPostedEvents(panel, QEvent::MetaCall); }
  // Lists device and channel rows alike, in the order drawn. An opened device with four channels
  // gives five titles, and the indexes are the ones clickRow and doubleClickRow take.
  QStringList titles() const {
    QStringList t;
    for (const OutLineViewItem& row : panel->m_pServerListTable()->rows()) t << row.m_Title;
    return t;
  }
  // Row r counts the rows now in the tree, channel rows included, and must exist: there is no
  // range check. Rows move when a device is opened or closed, so an index is good only until the
  // next such change.
  void clickRow(int r) {
    NSMyOutLineView* tree = panel->m_pServerListTable();
    // The point lies 30 across and 19 down inside the row's widget. It goes through global
    // coordinates into those of the tree, because the tree itself receives the press.
    const QPoint p = tree->mapFromGlobal(tree->rows()[r].m_pItem->mapToGlobal(QPoint(30, 19)));
    QTest::mouseClick(tree, Qt::LeftButton, {}, p);
  }
  // The panel wired to the hub and its live page, and the simulated recorder
  // added through the editor; null unless it logged in.
  DeviceItem* addThroughEditor(const sim::SimRov3Recorder& sim, DeviceHub& hub, HubLivePage& live) {
    // The hub, the panel and the live page must know each other before Save is pressed, since
    // saving makes the hub connect the new device. The panel's list has to be empty beforehand:
    // the device waited for is the one at index 0.
    hub.setDevicePanel(panel);
    panel->setDelegate(&hub);
    hub.setLivePage(&live);
    panel->m_pAddBtn()->click();
    type("Sim", "127.0.0.1", QString::number(sim.httpPort()), "admin", "secret");
    panel->SaveEditResponse();
    DeviceItem* item = panel->m_pServerListArray().at(0);
    // The item is tested first because the wait dereferences it. The wait runs the event loop, in
    // which the login to the recorder takes place.
    if (!item || !spinUntil([&] { return item->m_bConnected(); })) return nullptr;
    // The login has merely posted a request to rebuild the tree. Running it here means the
    // caller's row indexes and row widgets belong to the rebuilt tree.
    rebuilt();
    return item;
  }
  // Two presses as the window system delivers a double click.
  void doubleClickRow(int r) {
    // The events go to the native window and not straight to the tree, as clickRow's do. Qt then
    // looks up the widget under the pointer and makes the double click event out of the second
    // press itself. For this the point has to be in window coordinates.
    NSMyOutLineView* tree = panel->m_pServerListTable();
    QWindow* window = tree->window()->windowHandle();
    QTest::mouseDClick(window, Qt::LeftButton, {}, window->mapFromGlobal(tree->rows()[r].m_pItem->mapToGlobal(QPoint(30, 19))));
  }
  // Sets the texts directly, without focus or key events, and replaces whatever a field held.
  // Tests about typing, selection or focus use typeWithKeys instead.
  void type(const QString& name, const QString& address, const QString& port, const QString& user = "admin",
            const QString& password = "pw") {
    panel->m_pEditTitle()->setText(name);
    panel->m_pEditAddress()->setText(address);
    panel->m_pEditPort()->setText(port);
    panel->m_pEditAccount()->setText(user);
    panel->m_pEditPass()->setText(password);
  }
  // The arrow image of a device row.
  QString arrowOfRow(int r) const {
    // Compares the images in the row with the closed arrow first and the open one second, and
    // returns the name of the one found. A row with neither gives an empty string, so a comparison
    // with either name fails clearly.
    const auto views = panel->m_pServerListTable()->rows()[r].m_pItem->findChildren<platform::ImageView*>();
    for (const char* name : {"serverlist_arrow", "serverlist_arrow_bottom"})
      for (const platform::ImageView* view : views)
        if (view->image() == GlobalFunctions::GetImage(name)) return name;
    return QString();
  }
  // An empty string stands for "no alert open". The label is read only while the alert window is
  // open, as its text means nothing at other times.
  QString alertText() const { return panel->isAlertWindowOpen() ? panel->alertLabel()->text() : QString(); }
  // Tells that the file exists and nothing about its contents. To prove that an action wrote it,
  // the file must be absent just before.
  bool fileWritten() const { return QFile::exists(DeviceListFile::path()); }

  // Holds the state guard: the panel's folder, the keyring, the clock, the alerts.
  ControlsWindow env{800, 700, {.root = "panel"}};
  PanelEvents events;
  // Null until a test builds a panel. Tests that delete the panel inside a loop set it back to
  // null, so that it never points to a destroyed widget between two rounds.
  ServerListView* panel = nullptr;
};

}  // namespace

TEST_F(PanelTest, ReadsTheFileAndShowsOneRowPerDevice) {
  ASSERT_TRUE(platform::Plist::writeXml(DeviceListFile::path(),
                                        PlistValue::array({entry("Shop", "10.0.0.1", "11"), entry("Yard", "10.0.0.2", "22")})));
  makePanel();
  EXPECT_EQ(titles(), (QStringList{"Shop", "Yard"}));
  // -1 means that no row is chosen. Loading the file must not select the first device, or Delete
  // would have a target that nobody picked.
  EXPECT_EQ(panel->m_selectedRow(), -1);
  EXPECT_EQ(panel->m_selectedRow_Common(), -1);
  EXPECT_EQ(panel->m_iServerListState(), 1);
  EXPECT_NE(panel->m_pServerListArray().at(0)->m_pServerListItemHeader(), nullptr);
  EXPECT_EQ(panel->FindDeviceItem("22"), panel->m_pServerListArray().at(1));
  // The panel holds two scroll views in the same place, the tree and the flat list. At the start
  // the tree is the visible one.
  EXPECT_TRUE(panel->m_pscrollView_NoExpand()->isHidden());
  EXPECT_FALSE(panel->m_pscrollView()->isHidden());
}

TEST_F(PanelTest, AddingThroughTheEditorChecksSavesAndTellsTheMainView) {
  makePanel();
  panel->m_pAddBtn()->click();
  ASSERT_NE(panel->myPopover(), nullptr);
  EXPECT_TRUE(panel->myPopover()->isShown());
  EXPECT_TRUE(panel->m_pEditTitle()->text().isEmpty());
  // Port 0 is refused, and the refusal comes before anything is stored: no file appears and the
  // delegate isn't called.
  type("Shop", "10.0.0.1", "0");
  panel->SaveEditResponse();
  EXPECT_EQ(alertText(), GlobalFunctions::GetLocalString("ServerList_Invalid_Device_Port"));
  EXPECT_FALSE(fileWritten());
  panel->CloseAlertWindow();
  type("Shop", "HTTP://Shop.LAN/x", "8000");
  panel->SaveEditResponse();
  EXPECT_EQ(events.calls, QStringList{"add Shop"});
  EXPECT_EQ(titles(), QStringList{"Shop"});
  EXPECT_EQ(panel->m_pServerListArray().at(0)->m_strDeviceAddress(), "shop.lan");
  EXPECT_TRUE(fileWritten());
  ServerListItemHeader* header = panel->m_pServerListArray().at(0)->m_pServerListItemHeader();
  ASSERT_NE(header, nullptr);
  EXPECT_TRUE(header->m_pDeleteBtn()->isHidden()) << "the state word 1: not in edit state";
  EXPECT_TRUE(header->m_bItemCanExtend());
  // The editor doesn't vanish inside the save. It is gone after some turns of the event loop, so
  // the next Add waits until the popover pointer is null.
  ASSERT_TRUE(spinUntil([&] { return panel->myPopover() == nullptr; })) << "the editor closes and goes";

  panel->m_pAddBtn()->click();
  // The name is new, but the address and port equal those stored for Shop after its address was
  // cleaned. The entry is refused with the same message as a name already in use.
  type("Other", "shop.lan", "8000");
  panel->SaveEditResponse();
  EXPECT_EQ(alertText(), GlobalFunctions::GetLocalString("Server_Name_Exist"));
}

TEST_F(PanelTest, ModifyOpensTheSelectedDeviceAndSendsTheReconnectFlag) {
  ASSERT_TRUE(platform::Plist::writeXml(DeviceListFile::path(),
                                        PlistValue::array({entry("Shop", "10.0.0.1", "11"), entry("Yard", "10.0.0.2", "22")})));
  makePanel();
  // With no row chosen and no device opened earlier, Modify has nothing to show and creates no
  // popover.
  panel->m_pModifyBtn()->click();
  EXPECT_EQ(panel->myPopover(), nullptr) << "nothing selected and nothing opened before";
  clickRow(1);
  panel->m_pModifyBtn()->click();
  ASSERT_NE(panel->myPopover(), nullptr);
  EXPECT_EQ(panel->m_pEditTitle()->text(), "Yard");
  EXPECT_EQ(panel->m_pEditPort()->text(), "80");
  EXPECT_EQ(panel->m_selectedRow(), 1);
  // A changed password means the link must be made anew, so the flag arrives as 1. The rename
  // further down leaves the login data alone and arrives as 0.
  panel->m_pEditPass()->setText("new");
  panel->SaveEditResponse();
  EXPECT_EQ(events.calls.last(), "modify Yard 1");
  // Modify is pressed again without another click on a row, and the editor still works on the
  // device it had open before.
  panel->m_pModifyBtn()->click();
  panel->m_pEditTitle()->setText("Garden");
  panel->SaveEditResponse();
  EXPECT_EQ(events.calls.last(), "modify Garden 0");
  EXPECT_TRUE(titles().contains("Garden"));
}

TEST_F(PanelTest, DeleteRemovesTheSelectedDeviceAfterTellingTheMainView) {
  ASSERT_TRUE(platform::Plist::writeXml(DeviceListFile::path(),
                                        PlistValue::array({entry("Shop", "10.0.0.1", "11"), entry("Yard", "10.0.0.2", "22")})));
  makePanel();
  // The file is taken away once the panel has loaded it. If it exists after the press, that press
  // must have written it.
  QFile::remove(DeviceListFile::path());
  panel->m_pDeleteBtn()->click();
  EXPECT_EQ(panel->m_pServerListArray().count(), 2) << "no selection deletes nothing";
  EXPECT_TRUE(fileWritten()) << "but the file is written";
  clickRow(0);
  panel->m_pDeleteBtn()->click();
  EXPECT_EQ(events.calls, QStringList{"delete Shop"});
  EXPECT_EQ(events.listSizeAtDelete, 2) << "told while the device is still listed";
  // After the delete the remaining row moves up to index 0, and the selection is cleared and not
  // passed on to it.
  EXPECT_EQ(titles(), QStringList{"Yard"});
  EXPECT_EQ(panel->m_selectedRow(), -1);
}

TEST_F(PanelTest, ConnectedDeviceShowsItsChannelsAndAClickPlaysOne) {
  sim::SimRov3Recorder sim;
  ASSERT_TRUE(sim.start());
  makePanel();
  // The hub works on the panel's own device list, so a device added in the editor is at once a
  // device of the hub.
  DeviceHub hub(panel->m_pServerListArray());
  hubtest::FakeLivePage live;
  DeviceItem* item = addThroughEditor(sim, hub, live);
  ASSERT_TRUE(item);
  clickRow(0);  // expands the device
  EXPECT_EQ(titles(), (QStringList{"Sim", "Channel 1", "Channel 2", "Channel 3", "Channel 4"}));
  // One record per channel is kept beside the rows: four for this recorder.
  EXPECT_EQ(panel->m_pChannelInfoArray().size(), 4u);
  clickRow(3);
  // Channel numbers count from 0 while the titles count from 1. Row 0 is the device, so row 3 is
  // "Channel 3" and is played as channel 2.
  EXPECT_TRUE(live.calls.contains(QString("play %1 2 %2 6 Sim").arg(item->m_strDeviceUUID(), hub.GetDeviceMAC(item->m_strDeviceUUID()))));
  EXPECT_EQ(panel->m_selectedRow_Common(), 3);
  // From here the live page reports that channel as playing. The same click must now give the
  // alert and send no second play request.
  live.playing.insert(item->m_strDeviceUUID() + "/2");
  live.calls.clear();
  clickRow(3);
  EXPECT_EQ(alertText(), GlobalFunctions::GetLocalString("Play_channel_opened"));
  EXPECT_TRUE(live.calls.isEmpty());
  panel->CloseAlertWindow();

  // Renamed: the old channel records stay, new ones come with the new name.
  clickRow(0);
  // A new name alone keeps the connection. The live page gets the new name under the same UUID, so
  // pictures already open can be relabelled.
  panel->m_pModifyBtn()->click();
  panel->m_pEditTitle()->setText("Lobby");
  panel->SaveEditResponse();
  EXPECT_TRUE(live.calls.contains("name " + item->m_strDeviceUUID() + " Lobby 7"));
  // The rename closed the device's rows or left them closed, so one more click opens them. The
  // records then number 4 + 4 = 8, with those bearing the new name at the end.
  clickRow(0);
  EXPECT_EQ(titles(), (QStringList{"Lobby", "Channel 1", "Channel 2", "Channel 3", "Channel 4"}));
  EXPECT_EQ(panel->m_pChannelInfoArray().size(), 8u);
  EXPECT_EQ(panel->m_pChannelInfoArray().back().m_pDeviceName(), "Lobby");
  EXPECT_EQ(arrowOfRow(0), "serverlist_arrow_bottom");

  // Off line the opened device shows no channels and is drawn closed; back
  // on line it is open again.
  item->setM_bConnected(false);
  // Refreshing merely asks for a rebuild. The rows stay as they were until the posted call is run
  // on the next line.
  panel->RefreshServerListTable();
  rebuilt();
  EXPECT_EQ(titles(), QStringList{"Lobby"});
  EXPECT_EQ(arrowOfRow(0), "serverlist_arrow");
  item->setM_bConnected(true);
  panel->RefreshServerListTable();
  rebuilt();
  EXPECT_EQ(titles().size(), 5);
  EXPECT_EQ(arrowOfRow(0), "serverlist_arrow_bottom");
  // The links are closed while the recorder, the hub and the live page still exist. Objects handed
  // to deleteLater are then destroyed here and not in the middle of a later test.
  hub.DestroyAllConnect();
  linktest::flushDeferredDeletes();
}

// 64 devices logging in within one pass of the event loop (the start)
// rebuild the tree once, after them: no login waits for 64 rebuilds of 64
// rows, and the links of the devices after it are served meanwhile.
TEST_F(PanelTest, LoginsOfManyDevicesInOnePassRebuildTheTreeOnceAfterThem) {
  PlistValue list = PlistValue::array();
  // The third argument is the UUID. It differs for each device because devices are looked up by
  // it.
  for (int i = 0; i < 64; ++i) list.append(entry(QString("Device %1").arg(i), "127.0.0.1", QString::number(3003003000 + i)));
  ASSERT_TRUE(platform::Plist::writeXml(DeviceListFile::path(), list));
  makePanel();
  DeviceHub hub(panel->m_pServerListArray());
  hubtest::FakeLivePage live;
  hub.setDevicePanel(panel);
  hub.setLivePage(&live);
  ASSERT_EQ(titles().size(), 64);
  // A rebuild replaces the row widgets, and a QPointer turns null when its widget is destroyed.
  // The pointer therefore shows whether a rebuild has happened, which the titles can't, as they
  // are the same before and after.
  const QPointer<QWidget> before = panel->m_pServerListTable()->rows()[0].m_pItem.data();
  // The login message is handed to the hub directly, 64 times without returning to the event loop.
  // No recorder is needed, and a posted rebuild has no chance to run in between.
  for (int i = 0; i < 64; ++i) hub.HandleMessageCode(panel->m_pServerListArray().at(i), device::MessageCode::kLoginSucceeded);
  EXPECT_TRUE(before) << "the tree was rebuilt while the logins were handled";
  rebuilt();
  EXPECT_FALSE(before) << "the tree was not rebuilt after them";
  // Taken from the rebuilt tree. If a second rebuild were still queued, the next flush would
  // destroy this widget too.
  const QPointer<QWidget> after = panel->m_pServerListTable()->rows()[0].m_pItem.data();
  rebuilt();
  EXPECT_TRUE(after) << "rebuilt more than once";
  EXPECT_EQ(titles().size(), 64);
}

// With more devices than the tree shows, the login pass leaves it at its
// top, and connection changes later (a device that goes and comes back with
// its channels open) keep the rows the operator sees where they are.
TEST_F(PanelTest, AManyDeviceTreeStartsAtItsTopAndAConnectionChangeDoesNotMoveIt) {
  // The same steps run with two list lengths, each with a recorder, a panel and a hub of its own,
  // so no scroll position carries over.
  for (const int devices : {32, 64}) {
    SCOPED_TRACE(devices);
    sim::SimRov3Recorder sim;
    ASSERT_TRUE(sim.start());
    // The first device gets a fixed UUID because its password is stored under that UUID and the
    // reconnect further down names the device by it.
    const QString simUUID = "1001001001001001001001001001";
    PlistValue list = PlistValue::array();
    // Written out by hand because entry() fixes the port at 80, while this device must point to
    // the port the recorder has opened.
    PlistValue first = PlistValue::array();
    for (const QString& s : {QString("Sim"), QString("127.0.0.1"), QString::number(sim.httpPort()), QString("admin"),
                             QString(""), simUUID})
      first.append(PlistValue::string(s));
    list.append(first);
    for (int i = 1; i < devices; ++i)
      list.append(entry(QString("Device %1").arg(i), "127.0.0.1", QString::number(2002002002000 + i)));
    ASSERT_TRUE(platform::Plist::writeXml(DeviceListFile::path(), list));
    // The password has to be in the keyring before the panel is built, as the panel looks up the
    // passwords of the devices it loads.
    platform::CredentialStore::store(simUUID, "secret");
    // The panel as the main window holds it, hidden until the login.
    panel = env.add(new ServerListView({0, 0, 274, 589}));
    panel->hide();
    // Held by pointer so that the hub can be destroyed before the panel within the same round.
    auto owned = std::make_unique<DeviceHub>(panel->m_pServerListArray());
    DeviceHub& hub = *owned;
    hubtest::FakeLivePage live;
    hub.setDevicePanel(panel);
    panel->setDelegate(&hub);
    hub.setLivePage(&live);
    panel->ShowSerVerListTable(true);
    panel->show();
    hub.ConnectServerList();
    DeviceItem* item = panel->m_pServerListArray().at(0);
    // Just the first device has a recorder behind it, so its login is the one to wait for. The
    // rest are there to make the tree long.
    ASSERT_TRUE(spinUntil([&] { return item->m_bConnected(); }));
    rebuilt();
    QWidget* viewport = panel->m_pscrollView()->viewport();
    NSMyOutLineView* tree = panel->m_pServerListTable();
    // Gives the first row's rectangle in the coordinates of the visible area. A top of 0 means the
    // tree is scrolled fully up, and scrolling down by 40 would make it -40. The row is fetched
    // anew at each call, since a rebuild replaces the row widgets.
    const auto topOfSight = [&] {
      const QWidget* row = tree->rows()[0].m_pItem;
      return QRect(row->mapTo(viewport, QPoint(0, 0)), row->size());
    };
    // Without something to scroll, the position checks that follow would pass whatever the panel
    // did.
    ASSERT_GT(tree->height(), viewport->height()) << "the tree does not scroll";
    EXPECT_EQ(topOfSight().top(), 0) << "the tree does not start at its top";
    clickRow(0);  // opens the device's channels
    ASSERT_EQ(titles().mid(0, 2), (QStringList{"Sim", "Channel 1"}));
    const QRect opened = topOfSight();
    EXPECT_EQ(opened.top(), 0) << "opening the first device scrolled it out of sight";
    // The device goes away and comes back: its channel rows go and come again.
    sim.stop();
    // The item must have noticed the loss before the recorder starts again. Otherwise the wait for
    // the reconnect would succeed at once on the old connection.
    ASSERT_TRUE(spinUntil([&] { return !item->m_bConnected(); }));
    rebuilt();
    EXPECT_EQ(titles().size(), devices);
    EXPECT_EQ(topOfSight(), opened);
    ASSERT_TRUE(sim.start());
    hub.ReConnectServer(simUUID);
    ASSERT_TRUE(spinUntil([&] { return item->m_bConnected(); }));
    rebuilt();
    // The device remembered that it was open, so its four channels return without a click: 36 rows
    // for 32 devices and 68 for 64.
    EXPECT_EQ(titles().size(), devices + 4);
    EXPECT_EQ(topOfSight(), opened) << "a connection change moved the tree";
    hub.DestroyAllConnect();
    // The order matters: the panel lets go of the hub, the hub is destroyed while the list it uses
    // still exists, and the panel goes last.
    panel->setDelegate(nullptr);
    owned.reset();  // the hub walks the panel's list as it goes
    delete panel;
    panel = nullptr;
    linktest::flushDeferredDeletes();
  }
}

namespace {

// A live page that shows each channel it is asked to play.
struct ShowingLivePage : hubtest::FakeLivePage {
  // The request is recorded by the base first, and then the channel counts as playing. The second
  // press of a double click thus meets a channel that is already open, which is the situation
  // under test.
  void PlayChannel(const QString& uuid, int ch, const QString& mac, int type, const QString& name) override {
    FakeLivePage::PlayChannel(uuid, ch, mac, type, name);
    playing.insert(QString("%1/%2").arg(uuid).arg(ch));
  }
};

}  // namespace

TEST_F(PanelTest, ADoubleClickOnAChannelRowOpensItWithoutTellingItIsOpen) {
  sim::SimRov3Recorder sim;
  ASSERT_TRUE(sim.start());
  makePanel();
  DeviceHub hub(panel->m_pServerListArray());
  ShowingLivePage live;
  DeviceItem* item = addThroughEditor(sim, hub, live);
  ASSERT_TRUE(item);
  clickRow(0);  // expands the device
  ASSERT_EQ(titles().size(), 5);
  // Clears what the login and the opening of the rows have logged, so that the play requests
  // counted below come from the clicks on the channel.
  live.calls.clear();
  // Row 2 is "Channel 2", so the expected channel number is 1. The first press starts it, and the
  // second must neither start it again nor raise the alert that the channel is open.
  doubleClickRow(2);
  EXPECT_EQ(live.calls.filter("play ").size(), 1);
  EXPECT_TRUE(live.playing.contains(item->m_strDeviceUUID() + "/1"));
  EXPECT_FALSE(panel->isAlertWindowOpen()) << alertText().toStdString();
  // A later click on the open channel is a click: it is told.
  clickRow(2);
  EXPECT_EQ(alertText(), GlobalFunctions::GetLocalString("Play_channel_opened"));
  EXPECT_EQ(live.calls.filter("play ").size(), 1);
  panel->CloseAlertWindow();
  hub.DestroyAllConnect();
  linktest::flushDeferredDeletes();
}

TEST_F(PanelTest, OffLineDevicesHaveNoChannelRows) {
  ASSERT_TRUE(platform::Plist::writeXml(DeviceListFile::path(), PlistValue::array({entry("Shop", "10.0.0.1", "11")})));
  makePanel();
  // A click on a connected device opens its channels. Here there is no connection, so no row is
  // added and the delegate hears nothing.
  clickRow(0);
  EXPECT_EQ(titles(), QStringList{"Shop"});
  EXPECT_TRUE(events.calls.isEmpty());
}

TEST_F(PanelTest, FlatListOnOtherPagesTellsTheChoice) {
  ASSERT_TRUE(platform::Plist::writeXml(DeviceListFile::path(),
                                        PlistValue::array({entry("Shop", "10.0.0.1", "11"), entry("Yard", "10.0.0.2", "22")})));
  makePanel();
  // False swaps the tree for the flat list and hides the Add button with it. True brings the tree
  // and its buttons back.
  panel->ShowSerVerListTable(false);
  EXPECT_TRUE(panel->m_pscrollView()->isHidden());
  EXPECT_TRUE(panel->m_pAddBtn()->isHidden());
  EXPECT_FALSE(panel->m_pscrollView_NoExpand()->isHidden());
  NewTableView* flat = panel->m_pServerListTable_NoExpand();
  EXPECT_EQ(flat->model()->rowCount(), 2);
  // The panel chooses the first device on its own when the flat list appears. That choice isn't
  // reported, but the change to row 1 below is.
  EXPECT_EQ(flat->selectedRow(), 0);
  EXPECT_TRUE(events.calls.isEmpty()) << "selecting from code tells nobody";
  flat->selectRow(1);
  EXPECT_EQ(events.calls, QStringList{"chosen Yard"});
  panel->ShowSerVerListTable(true);
  EXPECT_FALSE(panel->m_pscrollView()->isHidden());
  EXPECT_FALSE(panel->m_pDeleteBtn()->isHidden());
}

TEST_F(PanelTest, DraggingAChannelRowDropsItAtThePointInTheMainView) {
  sim::SimRov3Recorder sim;
  ASSERT_TRUE(sim.start());
  auto* mainView = env.add(new BaseView_UI({100, 50, 600, 600}));
  // Built without makePanel because it has to sit inside the main view at x = 300. With the panel
  // at the origin, panel and main view coordinates would be alike and a wrong conversion would go
  // unseen.
  panel = new ServerListView({300, 0, 260, 600});
  platform::ViewFrame::addSubview(mainView, panel);
  events.panel = panel;
  DeviceHub hub(panel->m_pServerListArray());
  hubtest::FakeLivePage live;
  DeviceItem* item = addThroughEditor(sim, hub, live);
  ASSERT_TRUE(item);
  clickRow(0);
  ASSERT_EQ(titles().size(), 5);

  NSMyOutLineView* tree = panel->m_pServerListTable();
  const QPoint from = tree->mapFromGlobal(tree->rows()[2].m_pItem->mapToGlobal(QPoint(30, 19)));
  // In tree coordinates, so the negative x lies outside the tree. The events are still sent to the
  // tree, as Qt does for the widget that took the press.
  const QPoint to(-150, 40);  // left of the panel, over where the tiles are
  QTest::mousePress(tree, Qt::LeftButton, {}, from);
  // A move changes no button, hence NoButton, but the left button is given as held. That is what
  // marks the movement as a drag.
  QMouseEvent move(QEvent::MouseMove, QPointF(to), tree->mapToGlobal(QPointF(to)), Qt::NoButton, Qt::LeftButton, {});
  QCoreApplication::sendEvent(tree, &move);
  QTest::mouseRelease(tree, Qt::LeftButton, {}, to);
  const QPoint inMain = tree->mapTo(mainView, to);
  // Qt counts y downwards from the top, while the drop point is reported upwards from the bottom
  // of the 600 high main view. A point 90 from the top is therefore expected as 510. Row 2 is
  // again channel 1.
  const QString want = QString("drag %1 1 %2,%3").arg(item->m_strDeviceUUID()).arg(inMain.x()).arg(600 - inMain.y());
  EXPECT_TRUE(live.calls.contains(want)) << live.calls.join(" | ").toStdString();
  hub.DestroyAllConnect();
  linktest::flushDeferredDeletes();
}

// Without a keyring, or with one that does not answer (it is told so), the
// operator is told once; typed passwords are kept for the run only.
TEST_F(PanelTest, WithoutAKeyringTheOperatorIsToldOnceThatPasswordsAreNotKept) {
  // Pairs a way for the keyring to fail with the key of the message expected for it.
  const struct {
    platform::CredentialStore::Backend keyring;
    const char* told;
  } cases[] = {
      {platform::CredentialStore::Backend::Unavailable, "ServerList_Password_Not_Remembered"},
      {platform::CredentialStore::Backend::Silent, "ServerList_Keyring_No_Answer"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    // The store is reset before each backend is chosen, so that what the previous case left
    // behind, the note that the operator was told included, doesn't silence the next one.
    platform::CredentialStore::resetForTests();
    platform::CredentialStore::setBackend(c.keyring);
    QFile::remove(DeviceListFile::path());
    // The alerts of both cases gather in the same list, so the number already there is taken as
    // the base.
    const qsizetype before = env.alerts->shown().size();
    makePanel();
    // Two devices with passwords are saved because one couldn't show that the second failure stays
    // quiet.
    for (const QString& name : {QString("Shop"), QString("Yard")}) {
      panel->m_pAddBtn()->click();
      // Each password begins with "pw-", so one search of the file covers both of them.
      type(name, name + ".lan", "80", "admin", "pw-" + name);
      panel->SaveEditResponse();
    }
    // The keyring is asked in the background. Counting the alerts before it has finished could
    // miss one that is still to come.
    ASSERT_TRUE(spinUntil([&] { return !panel->deviceListFile().keyringBusy(); }));
    ASSERT_EQ(env.alerts->shown().size(), before + 1);
    EXPECT_EQ(env.alerts->current().message, GlobalFunctions::GetLocalString(c.told));
    env.alerts->answer(platform::kAlertDefault);
    QFile written(DeviceListFile::path());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_FALSE(written.readAll().contains("pw-"));
    EXPECT_EQ(panel->m_pServerListArray().at(1)->m_strDeviceUserPassword(), "pw-Yard");
  }
}

// A folder or a pipe in the device list's place can be neither read nor
// moved aside, so it is never written over: an Add keeps the device for the
// run, and the operator is told once that the device list file cannot be
// written, and where it is.
TEST_F(PanelTest, AnAddWithSomethingElseInTheFilesPlaceTellsThatTheFileCannotBeWritten) {
  // Taken once, because the cases create their folder or pipe at exactly this path and the
  // expected message contains it.
  const QString path = DeviceListFile::path();
  const struct {
    const char* what;
    std::function<bool()> make;
  } cases[] = {
      {"a folder", [&] { return QDir().mkpath(path); }},
      {"a pipe", [&] { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
  };
  const QString told =
      platform::TextFormat::fill(GlobalFunctions::GetLocalString("Preferences_File_Not_Writable"), {path});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears what SetUp or the case before left: the first call removes a folder with its
    // contents, the second a pipe.
    QDir(path).removeRecursively();
    QFile::remove(path);
    ASSERT_TRUE(c.make());
    // The alert is given once per run of the program. The reset lets each case see its own first
    // alert.
    PreferencesSaveAlert::resetForTests();
    const qsizetype before = env.alerts->shown().size();
    makePanel();
    for (const QString& name : {QString("Shop"), QString("Yard")}) {
      panel->m_pAddBtn()->click();
      type(name, name + ".lan", "80");
      panel->SaveEditResponse();
    }
    EXPECT_EQ(panel->m_pServerListArray().count(), 2) << "the list in memory keeps the devices";
    QStringList shown;
    // Other alerts may be shown as well, so the messages are collected and this one counted. It
    // must appear once although two saves failed.
    for (const auto& alert : env.alerts->shown().mid(before)) shown << alert.message;
    EXPECT_EQ(shown.count(told), 1) << shown.join(" | ").toStdString();
    EXPECT_FALSE(QFileInfo(path).isFile()) << "what stands there stays";
    // Answers the alerts one after another until none is left, so that none is carried into the
    // next case.
    while (env.alerts->answer(platform::kAlertDefault)) {
    }
  }
  // SetUp removes a plain file, and that wouldn't delete a folder left here. Later tests would
  // then find it in the list's place.
  QDir(path).removeRecursively();
  QFile::remove(path);
}

TEST_F(PanelTest, UpdateUIFitsTheFlatListToANewSizeAndLeavesTheTree) {
  makePanel();
  const platform::Rect tree = platform::ViewFrame::frame(panel->m_pscrollView());
  EXPECT_EQ(tree, (platform::Rect{8, 51, 224, 503}));
  // Changing the size alone doesn't lay out the lists. UpdateUI does that in the next step.
  platform::ViewFrame::setFrameSize(panel, {300, 700});
  panel->UpdateUI();
  // The margins stay the same: the panel is 36 wider and 97 taller than the list. A panel of 260
  // by 600 gives 224 by 503, and one of 300 by 700 gives 264 by 603.
  EXPECT_EQ(platform::ViewFrame::frame(panel->m_pscrollView_NoExpand()), (platform::Rect{8, 51, 264, 603}));
  EXPECT_EQ(platform::ViewFrame::frame(panel->m_pscrollView()).width, tree.width);
  EXPECT_EQ(platform::ViewFrame::frame(panel->m_pscrollView()).height, tree.height);
}

TEST_F(PanelTest, MarkedDeleteChecksCountOnTheDeleteButton) {
  ASSERT_TRUE(platform::Plist::writeXml(DeviceListFile::path(),
                                        PlistValue::array({entry("Shop", "10.0.0.1", "11"), entry("Yard", "10.0.0.2", "22")})));
  makePanel();
  for (int i = 0; i < 2; ++i) {
    ServerListItemHeader* header = panel->m_pServerListArray().at(i)->m_pServerListItemHeader();
    // A row's own delete button is for the edit state, which is therefore switched on first.
    // Pressing it marks the row and removes nothing. The panel's Delete button then shows how many
    // are marked, here 2.
    header->setEditState(true);
    header->m_pDeleteBtn()->click();
  }
  EXPECT_EQ(panel->m_pDeleteBtn()->title(),
            platform::TextFormat::fill(GlobalFunctions::GetLocalString("ServerList_Edit_Delete_Format"), {2}));
}

TEST_F(PanelTest, AClearPasswordInTheFileLeavesTheDiskAtStartUp) {
  PlistValue old = PlistValue::array();
  // The fifth string is the password in plain text and the sixth the UUID, under which the keyring
  // is read at the end.
  for (const QString& s : {QString("Old"), QString("cam.lan"), QString("80"), QString("admin"), QString("clear-pw"),
                           QString("123")})
    old.append(PlistValue::string(s));
  ASSERT_TRUE(platform::Plist::writeXml(DeviceListFile::path(), PlistValue::array({old})));
  // Group and others get read access on purpose, so that the later check shows that rewriting the
  // file has narrowed its permissions.
  ASSERT_TRUE(QFile::setPermissions(DeviceListFile::path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                QFileDevice::ReadGroup | QFileDevice::ReadOther));
  makePanel();
  ASSERT_EQ(panel->m_pServerListArray().count(), 1);
  EXPECT_EQ(panel->m_pServerListArray().at(0)->m_strDeviceUserPassword(), "clear-pw");
  // Once the keyring has taken it, in the background.
  QFile written(DeviceListFile::path());
  EXPECT_TRUE(linktest::spinUntil([&] {
    // The file is opened anew on each try, as it may be replaced meanwhile. A failed open counts
    // as "not yet" and the wait goes on.
    if (!written.open(QIODevice::ReadOnly)) return false;
    const bool clear = written.readAll().contains("clear-pw");
    // The same QFile object is used again on the next try, and opening it while it is still open
    // would fail.
    written.close();
    return !clear;
  }));
  // Masks out reading and writing by the owner and expects nothing to be left. The User flags are
  // masked as well because Qt reports the rights of the current user separately from those of the
  // owner.
  EXPECT_EQ(written.permissions() & ~(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                      QFileDevice::WriteUser),
            QFileDevice::Permissions());
  EXPECT_EQ(platform::CredentialStore::read("123"), std::optional<QString>("clear-pw"));
  EXPECT_TRUE(env.alerts->shown().isEmpty());
}

TEST_F(PanelTest, TheTitleStandsCentredOnTheDarkTopBand) {
  makePanel();
  BaseNSLable* title = nullptr;
  // The title is found by its text.
  for (BaseNSLable* label : panel->findChildren<BaseNSLable*>())
    if (label->text() == GlobalFunctions::GetLocalString("ServerList_Title")) title = label;
  ASSERT_TRUE(title);
  // The panel is drawn with and without the title. The pixels that differ are the letters, so
  // their extent is measured and not taken from the label's box, which may be wider.
  const QImage with = pixelprobe::render(panel);
  title->hide();
  const QImage without = pixelprobe::render(panel);
  title->show();
  const QRect ink = pixelprobe::difference(with, without);
  ASSERT_FALSE(ink.isNull());
  // The background is the mean colour under the letters in the picture without them. Taken from
  // the other picture, the letters would be mixed in.
  const double contrast = pixelprobe::contrast(title->textColor(), pixelprobe::mean(without, ink));
  EXPECT_GE(contrast, 4.5) << "the title's colour against what lies behind it";
  const QRect inner = title->parentWidget()->geometry();
  // Left plus right is twice the centre, so the comparison needs no halves and a difference of 2
  // is one pixel. Letters from 100 to 159 in a parent from 0 to 259 both give 259.
  EXPECT_LE(std::abs((ink.left() + ink.right()) - (inner.left() + inner.right())), 2) << "centred across the panel";
}

TEST_F(PanelTest, EditorLabelsStandOnTheLineOfTheirFields) {
  makePanel();
  NSColorView* editor = panel->m_pEditView();
  for (QWidget* field : std::initializer_list<QWidget*>{panel->m_pEditTitle(), panel->m_pEditAddress(),
                                                        panel->m_pEditPort(), panel->m_pEditAccount(),
                                                        panel->m_pEditPass()}) {
    const QRect box = field->geometry();
    BaseNSLable* label = nullptr;
    // A field's label is the one that ends left of the field and shares some of its height. The
    // field's box is stretched 1000 to the left for that test, so the horizontal distance doesn't
    // matter.
    for (BaseNSLable* l : editor->findChildren<BaseNSLable*>())
      if (l->geometry().right() < box.left() && l->geometry().intersects(box.adjusted(-1000, 0, 0, 0))) label = l;
    ASSERT_TRUE(label);
    const QString text = label->text();
    // Capitals only, so that the ink spans from the line's top to its base.
    label->setText("HHH");
    // Drawing the label with capitals and then with no text gives two pictures that differ in the
    // letters alone.
    const QImage drawn = pixelprobe::render(editor);
    label->setText(QString());
    const QRect ink = pixelprobe::difference(drawn, pixelprobe::render(editor));
    // The real text is put back before the checks, so the failure message can name the label.
    label->setText(text);
    ASSERT_FALSE(ink.isNull());
    // Top plus bottom is twice the middle, so the allowed difference of 2 is one pixel.
    EXPECT_LE(std::abs((ink.top() + ink.bottom()) - (box.top() + box.bottom())), 2)
        << text.toStdString() << ": the label's middle at " << (ink.top() + ink.bottom()) / 2.0 << ", its field's at "
        << (box.top() + box.bottom()) / 2.0;
  }
}

TEST_F(PanelTest, TheEditorOpensInsideTheWindowBesideARightHandPanel) {
  // The panel's right edge is at 440 + 260 = 700, which is also the window's width. There is no
  // room to its right, so the editor has to open to the left or over the panel.
  env.window.resize(700, 560);
  panel = env.add(new ServerListView({440, 0, 260, 560}));
  panel->setDelegate(&events);
  panel->m_pAddBtn()->click();
  ASSERT_TRUE(panel->myPopover() && panel->myPopover()->isShown());
  // Both are top level windows, so their geometries are in screen coordinates and can be compared
  // directly.
  const QRect window = env.window.geometry();
  const QRect editor = panel->myPopover()->geometry();
  EXPECT_TRUE(window.contains(editor)) << "the editor at " << editor.x() << "," << editor.y() << " " << editor.width()
                                       << "x" << editor.height() << " in a window at " << window.x() << ","
                                       << window.y() << " " << window.width() << "x" << window.height();
}

namespace {

// The editor's Save key.
BaseNSButton* saveKey(ServerListView* panel) {
  // Found by its text among the editor's buttons. Gives null when no button bears it.
  for (BaseNSButton* b : panel->m_pEditView()->findChildren<BaseNSButton*>())
    if (b->text() == GlobalFunctions::GetLocalString("ServerList_Edit_Save")) return b;
  return nullptr;
}

// The editor's fields, top to bottom.
QList<LimitedLineEdit*> editFields(ServerListView* panel) {
  // The position in this list is the field number used elsewhere: typeWithKeys pairs texts with
  // it, and the refusal cases name the field at fault by it.
  return {panel->m_pEditTitle(), panel->m_pEditAddress(), panel->m_pEditPort(), panel->m_pEditAccount(),
          panel->m_pEditPass()};
}

// Opens the editor with a press on its key; the editor's window takes the
// keyboard, as a window manager gives it to the panel the operator clicks in.
bool openWithKey(ServerListView* panel, BaseNSButton* key) {
  // What an earlier case let go of goes first, not while this one types.
  linktest::flushDeferredDeletes();
  // A real press and not click(), so that focus moves as it would for the operator.
  QTest::mouseClick(key, Qt::LeftButton);
  platform::Popover* editor = panel->myPopover();
  if (!editor || !editor->isShown()) return false;
  // Key events need an active window. The result is false when the editor didn't open or never
  // became active, and callers stop there.
  editor->activateWindow();
  return QTest::qWaitForWindowActive(editor);
}

// Types each text into its field, the field pressed first.
void typeWithKeys(ServerListView* panel, const QStringList& texts) {
  // Fields beyond the number of texts aren't touched, and more than five texts would run past the
  // list. Nothing is cleared: the press places the cursor and the keys insert there. An empty text
  // presses its field and types nothing.
  const QList<LimitedLineEdit*> fields = editFields(panel);
  for (int i = 0; i < texts.size(); ++i) {
    QTest::mouseClick(fields[i], Qt::LeftButton);
    QTest::keyClicks(fields[i], texts[i]);
  }
}

}  // namespace

// Add empties all five fields, whatever the editor showed before: a device
// opened with Modify, or an add that was refused.
TEST_F(PanelTest, AddOpensTheEditorEmptyAfterAModifyOrARefusedAdd) {
  for (const bool afterModify : {true, false}) {
    SCOPED_TRACE(afterModify ? "after Modify" : "after a refused add");
    QFile::remove(DeviceListFile::path());
    // Yard gets a password of its own, so that an Add after Modify would show it if the editor
    // kept its old contents.
    platform::CredentialStore::store("22", "yard-pw");
    ASSERT_TRUE(platform::Plist::writeXml(DeviceListFile::path(), PlistValue::array({entry("Shop", "10.0.0.1", "11"),
                                                                                     entry("Yard", "10.0.0.2", "22")})));
    makePanel();
    if (afterModify) {
      // The keyring answers for the device after the panel is up.
      ASSERT_TRUE(spinUntil([&] {
        // The password is read in the background. If Modify were pressed earlier, the password
        // field might not have it yet.
        return panel->m_pServerListArray().at(1)->passwordState() != DeviceItem::PasswordState::Reading;
      }));
      clickRow(1);
      ASSERT_TRUE(openWithKey(panel, panel->m_pModifyBtn()));
      ASSERT_EQ(panel->m_pEditTitle()->text(), "Yard");
      ASSERT_EQ(panel->m_pEditPass()->text(), "yard-pw");
    } else {
      ASSERT_TRUE(openWithKey(panel, panel->m_pAddBtn()));
      // Port 0 makes the save fail with all five fields filled, so each of them holds something
      // that the next Add has to remove.
      typeWithKeys(panel, {"Gate", "10.0.0.3", "0", "gateuser", "gate-pw"});
      QTest::mouseClick(saveKey(panel), Qt::LeftButton);
      ASSERT_TRUE(panel->isAlertWindowOpen());
      QTest::keyClick(panel->alertWindow(), Qt::Key_Return);
    }
    // After the alert the focus returns during the event loop. Escape is sent to the widget that
    // has it, so there must be one.
    ASSERT_TRUE(spinUntil([] { return QApplication::focusWidget() != nullptr; }));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    ASSERT_TRUE(spinUntil([&] { return panel->myPopover() == nullptr; })) << "Escape closes the editor";

    ASSERT_TRUE(openWithKey(panel, panel->m_pAddBtn()));
    // The vertical position is printed on failure because it tells which of the five fields wasn't
    // empty.
    for (LimitedLineEdit* field : editFields(panel)) EXPECT_EQ(field->text(), "") << field->y();
    // User name and password are left out on purpose. Whatever the saved device holds there must
    // come from the emptied fields.
    typeWithKeys(panel, {"Gate", "10.0.0.3", "8000"});
    EXPECT_EQ(panel->m_pEditTitle()->text(), "Gate");
    EXPECT_EQ(panel->m_pEditAddress()->text(), "10.0.0.3");
    EXPECT_EQ(panel->m_pEditPort()->text(), "8000");
    QTest::mouseClick(saveKey(panel), Qt::LeftButton);
    ASSERT_EQ(panel->m_pServerListArray().count(), 3) << panel->alertLabel()->text().toStdString();
    const DeviceItem* added = panel->m_pServerListArray().at(2);
    EXPECT_EQ(added->m_strDeviceUserName(), "");
    EXPECT_EQ(added->m_strDeviceUserPassword(), "") << "no other device's password";
    delete panel;
    panel = nullptr;
  }
}

// A refused save leaves the editor open with what was typed; once the alert
// is answered with Return the keyboard is back in the editor, in the field at
// fault with its text selected, so that typing replaces it.
TEST_F(PanelTest, ARefusedSaveKeepsTheInputAndFocusesTheFieldAtFault) {
  // Each case is a refused entry with the message key, the field to be focused and a text that
  // cures it. They cover a name of 19 characters, an address with no host, a port above 65535, a
  // user name of 32 characters, and then Shop's name and Shop's address used again. The same
  // message belongs to the last two, but the field differs: 0 for the name, 1 for the address.
  const struct {
    QStringList typed;
    const char* key;
    int field;  // 0 name ... 3 user name
    QString mended;
  } cases[] = {{{"A name of nineteen.", "10.0.0.9", "80"}, "ServerList_Invalid_Device_Title", 0, "Gate"},
               {{"Gate", "http://", "80"}, "ServerList_Invalid_Device_Address", 1, "10.0.0.9"},
               {{"Gate", "10.0.0.9", "99999"}, "ServerList_Invalid_Device_Port", 2, "8000"},
               {{"Gate", "10.0.0.9", "80", QString(32, 'u')}, "ServerList_Invalid_Device_UserName", 3, "admin"},
               {{"Shop", "10.0.0.9", "80"}, "Server_Name_Exist", 0, "Gate"},
               {{"Gate", "10.0.0.1", "80"}, "Server_Name_Exist", 1, "10.0.0.9"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed.join('/').toStdString());
    QFile::remove(DeviceListFile::path());
    ASSERT_TRUE(platform::Plist::writeXml(DeviceListFile::path(), PlistValue::array({entry("Shop", "10.0.0.1", "11")})));
    makePanel();
    ASSERT_TRUE(openWithKey(panel, panel->m_pAddBtn()));
    EXPECT_EQ(panel->myPopover()->windowHandle()->transientParent(), env.window.windowHandle())
        << "the editor belongs to the main window, so a window manager keeps it above";
    typeWithKeys(panel, c.typed);
    QTest::mouseClick(saveKey(panel), Qt::LeftButton);
    ASSERT_EQ(alertText(), GlobalFunctions::GetLocalString(c.key));
    ASSERT_TRUE(QTest::qWaitForWindowActive(panel->alertWindow()));
    QTest::keyClick(panel->alertWindow(), Qt::Key_Return);
    EXPECT_FALSE(panel->isAlertWindowOpen());
    ASSERT_TRUE(panel->myPopover() && panel->myPopover()->isShown()) << "the editor stays";
    // The comparison follows the number of texts typed, which is three or four, so untouched
    // fields aren't checked.
    for (int i = 0; i < c.typed.size(); ++i) EXPECT_EQ(editFields(panel)[i]->text(), c.typed[i]);
    LimitedLineEdit* atFault = editFields(panel)[c.field];
    EXPECT_TRUE(spinUntil([&] { return QApplication::focusWidget() == atFault; }))
        << "the field at fault has the keyboard; it is with "
        << (QApplication::focusWidget() ? QApplication::focusWidget()->metaObject()->className() : "none") << " in "
        << (QApplication::activeWindow() ? QApplication::activeWindow()->metaObject()->className() : "none");
    // Nothing is cleared before typing. The result equals the new text only if the old one was
    // selected; otherwise the two would be joined.
    QTest::keyClicks(QApplication::focusWidget(), c.mended);
    EXPECT_EQ(atFault->text(), c.mended) << "typing replaces the refused text";
    // With the one field mended the save goes through, which shows that the other fields kept
    // usable values. Shop and the new device make 2.
    QTest::mouseClick(saveKey(panel), Qt::LeftButton);
    EXPECT_FALSE(panel->isAlertWindowOpen()) << alertText().toStdString();
    EXPECT_EQ(panel->m_pServerListArray().count(), 2);
    delete panel;
    panel = nullptr;
  }
}

namespace {

// A file that can't be opened gives no bytes, so comparing before and after also notices a file
// that appears or vanishes.
QByteArray fileBytes() {
  QFile file(DeviceListFile::path());
  return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The rows drawn as chosen.
QStringList highlighted(ServerListView* panel) {
  // Both colours are made with fromRgbF, so the fractions are rounded in the same way and can be
  // compared for equality.
  const QColor chosen = QColor::fromRgbF(0.82f, 0.82f, 0.82f);
  QStringList out;
  for (const OutLineViewItem& row : panel->m_pServerListTable()->rows()) {
    const NSColorView* v = row.m_pItem;
    // A row without a widget is passed over. The titles returned are those painted as chosen,
    // which is checked separately from the index the tree reports.
    if (v && QColor::fromRgbF(v->red(), v->green(), v->blue()) == chosen) out << row.m_Title;
  }
  return out;
}

}  // namespace

// Delete takes the row the operator pressed and nothing else. Afterwards no
// row is chosen, nor is one after a rebuild that took the chosen row away (a
// rename) or a device added later: each further press of Delete then leaves
// the list and its file as they were.
TEST_F(PanelTest, DeleteTakesOnlyTheRowChosenAndThenNothingIsChosen) {
  ASSERT_TRUE(platform::Plist::writeXml(DeviceListFile::path(),
                                        PlistValue::array({entry("Shop", "10.0.0.1", "11"), entry("Yard", "10.0.0.2", "22"),
                                                           entry("Gate", "10.0.0.3", "33")})));
  makePanel();
  BaseNSButton* deleteKey = panel->m_pDeleteBtn();
  // Takes the rows, the delegate's log and the file before the press and expects the same
  // afterwards. It first checks that no row is painted as chosen and that the tree reports none,
  // since either of the two alone could be out of date.
  const auto pressDeleteAndExpectNoChange = [&](const char* after) {
    SCOPED_TRACE(after);
    const QStringList rows = titles();
    const QStringList calls = events.calls;
    const QByteArray file = fileBytes();
    EXPECT_TRUE(highlighted(panel).isEmpty()) << highlighted(panel).join(',').toStdString();
    EXPECT_EQ(panel->m_pServerListTable()->selectedRow(), -1);
    QTest::mouseClick(deleteKey, Qt::LeftButton);
    EXPECT_EQ(titles(), rows);
    EXPECT_EQ(events.calls, calls);
    EXPECT_EQ(fileBytes(), file);
  };
  // A failed ASSERT leaves the lambda and not the test. The titles are checked at the end so that
  // a refused entry is reported with its alert text.
  const auto addWithKeys = [&](const QStringList& typed) {
    ASSERT_TRUE(openWithKey(panel, panel->m_pAddBtn()));
    typeWithKeys(panel, typed);
    QTest::mouseClick(saveKey(panel), Qt::LeftButton);
    ASSERT_TRUE(titles().contains(typed.first())) << alertText().toStdString();
  };

  clickRow(1);
  EXPECT_EQ(highlighted(panel), QStringList{"Yard"});
  QTest::mouseClick(deleteKey, Qt::LeftButton);
  EXPECT_EQ(events.calls, QStringList{"delete Yard"});
  EXPECT_EQ(titles(), (QStringList{"Shop", "Gate"}));
  pressDeleteAndExpectNoChange("a second press");

  addWithKeys({"Door", "10.0.0.4", "80"});
  pressDeleteAndExpectNoChange("a device added after a delete");

  // The rows are now Shop, Gate and Door, so index 2 is Door, the last one.
  clickRow(2);
  QTest::mouseClick(deleteKey, Qt::LeftButton);
  EXPECT_EQ(events.calls.last(), "delete Door");
  // Bell lands at index 2, where Door had been. A selection remembered by number would now point
  // to Bell, and the press that follows would delete it.
  addWithKeys({"Bell", "10.0.0.5", "80"});
  pressDeleteAndExpectNoChange("a device added in the last row's place");

  clickRow(1);
  // A rebuild replaces the row widgets, so the highlight has to be put back on the new widget of
  // the chosen row.
  panel->RefreshServerListTable();
  rebuilt();
  EXPECT_EQ(highlighted(panel), QStringList{"Gate"}) << "a rebuild keeps the row chosen where it stands";
  ASSERT_TRUE(openWithKey(panel, panel->m_pModifyBtn()));
  QTest::mouseClick(panel->m_pEditTitle(), Qt::LeftButton);
  // The press puts the cursor into the name and drops the selection, so "way" is added to "Gate"
  // and the name becomes "Gateway".
  QTest::keyClicks(panel->m_pEditTitle(), "way");
  QTest::mouseClick(saveKey(panel), Qt::LeftButton);
  ASSERT_EQ(titles(), (QStringList{"Shop", "Gateway", "Bell"}));
  pressDeleteAndExpectNoChange("the row chosen renamed");

  clickRow(0);
  QTest::mouseClick(deleteKey, Qt::LeftButton);
  EXPECT_EQ(events.calls.last(), "delete Shop");
  EXPECT_EQ(titles(), (QStringList{"Gateway", "Bell"}));
}

namespace {

// The tool tip the tree shows with the pointer resting on row r.
QString toolTipOfRow(ServerListView* panel, int r) {
  NSMyOutLineView* tree = panel->m_pServerListTable();
  // The row's geometry is in the coordinates of its parent, and its centre is used as a point of
  // the tree.
  const QPoint at = tree->rows()[r].m_pItem->geometry().center();
  // Qt sends this event itself after the pointer has rested a while. Sending it directly avoids
  // the wait and the need for a real pointer.
  QHelpEvent help(QEvent::ToolTip, at, tree->mapToGlobal(at));
  QApplication::sendEvent(tree, &help);
  const QString tip = QToolTip::isVisible() ? QToolTip::text() : QString();
  // Hidden again at once, so that the next call can't read the text of this one.
  QToolTip::hideText();
  return tip;
}

}  // namespace

// A device off line for a reason the operator can mend says so in its row's
// tool tip, in the tree and in the flat list: an address that names no
// host, a wrong user name or password, a user without the right to log in.
// Once it logs in, the tip goes.
TEST_F(PanelTest, AnOffLineDevicesRowTellsWhyInItsToolTip) {
  // The reason is given to the recorder as its ground for refusing. At 0 it judges by the
  // password, so the first case fails by a wrong one and the second is refused despite the right
  // one.
  struct Case {
    const char* address;
    const char* password;
    uint32_t refuseReason;
    const char* tip;
  };
  for (const Case& c : {Case{"127.0.0.1", "not-the-password", 0, "ServerList_Login_Refused_Tip"},
                        Case{"127.0.0.1", "secret", 3, "ServerList_Login_No_Right_Tip"},
                        Case{"nosuchhost.invalid", "secret", 0, "ServerList_Address_Not_Found_Tip"}}) {
    SCOPED_TRACE(c.tip);
    QFile::remove(DeviceListFile::path());
    sim::SimRov3Recorder sim;
    // Set before the recorder starts, so the first login attempt already meets it.
    sim.config().refuseReason = c.refuseReason;
    ASSERT_TRUE(sim.start());
    makePanel();
    auto hubHolder = std::make_unique<DeviceHub>(panel->m_pServerListArray());
    DeviceHub& hub = *hubHolder;
    hubtest::FakeLivePage live;
    hub.setDevicePanel(panel);
    panel->setDelegate(&hub);
    hub.setLivePage(&live);
    ASSERT_TRUE(openWithKey(panel, panel->m_pAddBtn()));
    typeWithKeys(panel, {"Cam", c.address, QString::number(sim.httpPort()), "admin", c.password});
    QTest::mouseClick(saveKey(panel), Qt::LeftButton);
    ASSERT_EQ(panel->m_pServerListArray().count(), 1);
    DeviceItem* item = panel->m_pServerListArray().at(0);
    const QString expected = GlobalFunctions::GetLocalString(c.tip);
    // The tip is asked for repeatedly, because the refusal or the failed name lookup arrives from
    // the event loop. The limit is raised to 8000 for the lookup and the login.
    EXPECT_TRUE(spinUntil([&] { return toolTipOfRow(panel, 0) == expected; }, 8000)) << toolTipOfRow(panel, 0).toStdString();
    EXPECT_FALSE(item->m_bConnected());
    panel->ShowSerVerListTable(false);
    QAbstractItemModel* flat = panel->m_pServerListTable_NoExpand()->model();
    // The flat list gives its tip through the model, so it is read there without any pointer
    // event.
    EXPECT_EQ(flat->data(flat->index(0, 0), Qt::ToolTipRole).toString(), expected);
    panel->ShowSerVerListTable(true);

    // Mended on both sides: the device's login is changed, and so is its entry.
    sim.config().refuseReason = 0;
    // The recorder's password is changed too, so one edit of address and password cures all three
    // cases.
    sim.config().password = "mended";
    clickRow(0);
    ASSERT_TRUE(openWithKey(panel, panel->m_pModifyBtn()));
    panel->m_pEditAddress()->setText("127.0.0.1");
    panel->m_pEditPass()->setText("mended");
    QTest::mouseClick(saveKey(panel), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return item->m_bConnected(); }, 8000));
    EXPECT_EQ(toolTipOfRow(panel, 0), QString());
    // No tip means an invalid value from the model. Once the device is on line it returns nothing
    // at all for this role.
    EXPECT_FALSE(flat->data(flat->index(0, 0), Qt::ToolTipRole).isValid());
    hub.DestroyAllConnect();
    panel->setDelegate(nullptr);
    // The hub goes before the panel because it works on the panel's device list. The delegate was
    // cleared just before, so the panel doesn't call a hub that is gone.
    hubHolder.reset();
    delete panel;
    panel = nullptr;
    linktest::flushDeferredDeletes();
  }
}

namespace {

// Null while no widget of the application has the focus, which is why the waits compare it and
// pressKey checks it first.
QWidget* keyboardWidget() { return QApplication::focusWidget(); }

// Presses a key where the keyboard is.
void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
  // Looked up at each press, so a run of Tabs follows the focus from field to field. A failure
  // here ends this function and not the calling test.
  ASSERT_TRUE(keyboardWidget());
  QTest::keyClick(keyboardWidget(), key, modifiers);
}

}  // namespace

// The editor takes the keyboard as a dialog does: it opens with the name
// field focused (its text selected, so typing replaces it), Tab and
// Backtab go through the fields in their order and on to Save, Return
// presses Save, Escape closes it with nothing saved, and its refusals are
// answered with "OK" like every other alert.
TEST_F(PanelTest, TheEditorTakesTheKeyboard) {
  ASSERT_TRUE(platform::Plist::writeXml(DeviceListFile::path(), PlistValue::array({entry("Shop", "10.0.0.1", "11")})));
  makePanel();
  const QList<LimitedLineEdit*> fields = editFields(panel);
  // The first field stands at the end as well, because Tab on Save leads back to the name.
  const QList<QWidget*> tabOrder = {fields[0], fields[1], fields[2], fields[3], fields[4], saveKey(panel), fields[0]};

  linktest::flushDeferredDeletes();
  // Pressed directly and not through openWithKey, which would activate the editor's window. Here
  // the editor has to take the keyboard by itself.
  QTest::mouseClick(panel->m_pAddBtn(), Qt::LeftButton);
  ASSERT_TRUE(panel->myPopover() && panel->myPopover()->isShown());
  ASSERT_TRUE(spinUntil([&] { return keyboardWidget() == fields[0]; })) << "typing after Add goes into the name";
  for (int i = 1; i < tabOrder.size(); ++i) {
    pressKey(Qt::Key_Tab);
    EXPECT_EQ(keyboardWidget(), tabOrder[i]) << "Tab " << i;
  }
  // The Tabs ended on the last entry, the name. The first Backtab must therefore reach index 5,
  // Save, and the walk ends at the name again.
  for (int i = tabOrder.size() - 2; i >= 0; --i) {
    pressKey(Qt::Key_Backtab);
    EXPECT_EQ(keyboardWidget(), tabOrder[i]) << "Backtab to " << i;
  }

  // Typed with the keyboard only; Return in a field presses Save.
  QTest::keyClicks(keyboardWidget(), "A name of nineteen.");
  // The 19 characters typed into the name are too many, but the other four values are good. They
  // must survive the refusal, since they aren't typed again.
  for (const char* text : {"10.0.0.9", "8000", "gateuser", "gate-pw"}) {
    pressKey(Qt::Key_Tab);
    QTest::keyClicks(keyboardWidget(), text);
  }
  pressKey(Qt::Key_Return);
  ASSERT_EQ(alertText(), GlobalFunctions::GetLocalString("ServerList_Invalid_Device_Title"));
  // The alert's buttons are reached through the label's parent. Exactly one is expected.
  const QList<BaseNSButton*> alertKeys = panel->alertLabel()->parentWidget()->findChildren<BaseNSButton*>();
  ASSERT_EQ(alertKeys.size(), 1);
  EXPECT_EQ(alertKeys.first()->title(), "OK");
  ASSERT_TRUE(QTest::qWaitForWindowActive(panel->alertWindow()));
  QTest::keyClick(panel->alertWindow(), Qt::Key_Return);
  ASSERT_TRUE(spinUntil([&] { return keyboardWidget() == fields[0]; })) << "back in the field at fault";
  QTest::keyClicks(keyboardWidget(), "Gate");
  // Five Tabs lead from the name over address, port, user name and password to Save.
  pressKey(Qt::Key_Tab);
  pressKey(Qt::Key_Tab);
  pressKey(Qt::Key_Tab);
  pressKey(Qt::Key_Tab);
  pressKey(Qt::Key_Tab);
  ASSERT_EQ(keyboardWidget(), saveKey(panel));
  pressKey(Qt::Key_Return);
  ASSERT_FALSE(panel->isAlertWindowOpen()) << alertText().toStdString();
  ASSERT_EQ(titles(), (QStringList{"Shop", "Gate"})) << "Return on the Save key saves";
  const DeviceItem* gate = panel->m_pServerListArray().at(1);
  EXPECT_EQ(gate->m_strDeviceAddress(), "10.0.0.9");
  EXPECT_EQ(gate->m_iDevicePort(), 8000);
  EXPECT_EQ(gate->m_strDeviceUserName(), "gateuser");
  EXPECT_EQ(gate->m_strDeviceUserPassword(), "gate-pw");
  ASSERT_TRUE(spinUntil([&] { return panel->myPopover() == nullptr; }));

  // Modify: the name is focused and selected; Escape leaves everything as it was.
  linktest::flushDeferredDeletes();
  // Taken after Gate was saved, so that the comparison at the end covers Modify and Escape alone.
  const QByteArray file = fileBytes();
  clickRow(1);
  QTest::mouseClick(panel->m_pModifyBtn(), Qt::LeftButton);
  ASSERT_TRUE(spinUntil([&] { return keyboardWidget() == fields[0]; }));
  // The same field widgets serve both Add and Modify, so the list taken at the start is still good
  // here.
  EXPECT_EQ(fields[0]->selectedText(), "Gate");
  // The selected name is overwritten before Escape, so there is a change that could wrongly be
  // saved.
  QTest::keyClicks(keyboardWidget(), "Door");
  pressKey(Qt::Key_Escape);
  ASSERT_TRUE(spinUntil([&] { return panel->myPopover() == nullptr; })) << "Escape closes the editor";
  EXPECT_EQ(titles(), (QStringList{"Shop", "Gate"}));
  EXPECT_EQ(events.calls, QStringList{"add Gate"}) << "nothing saved";
  EXPECT_EQ(fileBytes(), file);
}

// The editor's Save and the panel's Delete never wait for the keyring: with
// its calls held, a device added or modified logs in at once with the
// password typed; once the keyring answers it holds the last password saved
// (the calls on one entry arrive in the order made) and, after the delete,
// nothing. The file never holds a password.
TEST_F(PanelTest, SaveAndDeleteGoOnAtOnceWhileTheKeyringHoldsItsCalls) {
  using platform::CredentialStore;
  sim::SimRov3Recorder sim;
  ASSERT_TRUE(sim.start());
  makePanel();
  DeviceHub hub(panel->m_pServerListArray());
  hubtest::FakeLivePage live;
  hub.setDevicePanel(panel);
  panel->setDelegate(&hub);
  hub.setLivePage(&live);
  constexpr qint64 kAtOnce = 1000;  // milliseconds; a held keyring call waits 20 s
  // Measures the whole handling of the press. Saving and deleting run inside it, so a call that
  // waited for the keyring would show in the time.
  const auto pressed = [](BaseNSButton* key) {
    QElapsedTimer took;
    took.start();
    QTest::mouseClick(key, Qt::LeftButton);
    return took.elapsed();
  };
  // -1 lifts the hold that 0 sets. The wait then lasts until the calls queued meanwhile have been
  // carried out.
  const auto keyringAnswers = [&] {
    CredentialStore::allowCallsForTests(-1);
    return spinUntil([&] { return !panel->deviceListFile().keyringBusy(); });
  };

  // The hold begins before the first save, so the "wrong" password is still waiting when "secret"
  // is saved over it.
  CredentialStore::allowCallsForTests(0);
  ASSERT_TRUE(openWithKey(panel, panel->m_pAddBtn()));
  typeWithKeys(panel, {"Sim", "127.0.0.1", QString::number(sim.httpPort()), "admin", "wrong"});
  EXPECT_LT(pressed(saveKey(panel)), kAtOnce) << "Add";
  ASSERT_EQ(panel->m_pServerListArray().count(), 1);
  DeviceItem* item = panel->m_pServerListArray().at(0);
  const QString uuid = item->m_strDeviceUUID();
  // The recorder refuses the wrong password. That the attempt was made at all shows that the login
  // uses the typed password without going through the keyring.
  ASSERT_TRUE(spinUntil([&] { return item->offlineReason() == DeviceItem::OfflineReason::LoginRefused; }))
      << "the password typed is sent";

  rebuilt();
  clickRow(0);
  ASSERT_TRUE(openWithKey(panel, panel->m_pModifyBtn()));
  // Cleared first because typeWithKeys inserts and doesn't replace. The four empty texts leave the
  // other fields as they are.
  panel->m_pEditPass()->clear();
  typeWithKeys(panel, {"", "", "", "", "secret"});
  EXPECT_LT(pressed(saveKey(panel)), kAtOnce) << "Modify";
  ASSERT_TRUE(spinUntil([&] { return item->m_bConnected(); })) << "the new password is sent";
  EXPECT_EQ(item->passwordState(), DeviceItem::PasswordState::Pending) << "the keyring has not answered yet";
  ASSERT_TRUE(keyringAnswers());
  // Both passwords were queued for the same UUID. Had they been written in the wrong order,
  // "wrong" would be read here.
  EXPECT_EQ(CredentialStore::read(uuid), std::optional<QString>("secret"));
  EXPECT_EQ(item->passwordState(), DeviceItem::PasswordState::Stored);

  // Held again so that the delete, too, has to finish while its keyring call is waiting.
  CredentialStore::allowCallsForTests(0);
  rebuilt();
  clickRow(0);
  EXPECT_LT(pressed(panel->m_pDeleteBtn()), kAtOnce) << "Delete";
  EXPECT_TRUE(titles().isEmpty());
  ASSERT_TRUE(keyringAnswers());
  EXPECT_FALSE(CredentialStore::read(uuid).has_value()) << "the entry is cleared";
  // Read after the keyring has answered, so a late write of the file is covered as well. Both
  // passwords are searched for.
  const QByteArray file = fileBytes();
  EXPECT_FALSE(file.contains("secret") || file.contains("wrong"));
  EXPECT_FALSE(panel->isAlertWindowOpen()) << alertText().toStdString();
  hub.DestroyAllConnect();
  panel->setDelegate(nullptr);
  linktest::flushDeferredDeletes();
}
