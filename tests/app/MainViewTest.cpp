// The main view's window parts on the offscreen platform, with the device
// hub and the device panel against the simulated recorder over loopback:
// login to live, page switches and their device choice, the device panel's
// places, log-off, account reset and quit.
#include <gtest/gtest.h>

#include <QTest>

#include <thread>

#include "LinkTestSupport.h"
#include "PixelProbe.h"
#include "ShellFixture.h"
#include "SimPackets.h"
#include "SimRov3Recorder.h"
#include "app/AppDelegate.h"
#include "app/CMSMainView.h"
#include "devices/DeviceItem.h"
#include "pages/HubConfigurePage.h"
#include "pages/HubInformationPage.h"
#include "pages/HubPlaybackPage.h"
#include "device/IgnoresMedia.h"
#include "platform/ViewFrame.h"
#include "ui/GlobalFunctions.h"

using linktest::spinUntil;
using platform::Rect;
using platform::ViewFrame;

namespace {

// Expected rectangles below are worked out from this window size: a 60-high bar leaves 700 of the
// 760 for the page area, and the device panel takes a 294-wide column, 274 for itself and 20 left
// free at the right.
constexpr double kW = 1200, kH = 760;
// The same string keys the device list entry, the stored password and the hub lookup, so all three
// have to use this constant.
const QString kMainViewDevice = "101112131415";
const QString kSecond = "202122232425";

// Expected titles go through GetLocalString, so the tests name string keys instead of fixing one
// translation.
QString mainViewText(const char* key) { return GlobalFunctions::GetLocalString(QString::fromLatin1(key)); }

// A live page that writes down what the main view and the hub ask of it.
class RecordingLivePage : public device::IgnoresMedia<LiveViewPage> {
 public:
  // The log pointer is borrowed from RecordingParts and the main view is held by reference, so
  // both must outlive the page.
  RecordingLivePage(const Rect& frame, MainViewInterface& mainView, QStringList* log)
      : IgnoresMedia(frame), m_mainView(mainView), m_log(log) {}
  void ReadModeAndChannelFromFile() override { *m_log << "read layout"; }
  void SaveModeAndChannelToFile() override { *m_log << "save layout"; }
  void ReleaseAllResource() override { *m_log << "release tiles"; }
  void StopDwellTimer() override { *m_log << "stop dwell"; }
  // The bool goes through arg() as a number, so the entries read "resize 0" and "resize 1"; the
  // slide test compares exactly that text.
  void ResizeUI(bool shown) override { *m_log << QString("resize %1").arg(shown); }
  void UpdateHideBtnState(bool shown) override { *m_log << QString("hide button %1").arg(shown); }
  // Asks for channel 1 the way the grid does, through the interface it was
  // made with.
  void PlayPageChannel(const QString& uuid) override {
    *m_log << "play page " + uuid;
    // Index 0 is channel 1. Once the request has crossed the loopback the simulator reports a live
    // mask of 1, which is the value the tests wait for before they go on.
    m_mainView.RequestLive(uuid, 0);
  }
  void UpdatePlayerChannel(const QString& uuid, int, int state) override {
    *m_log << QString("tiles %1 %2").arg(uuid).arg(state);
  }

 private:
  MainViewInterface& m_mainView;
  QStringList* m_log;
};

// Pages that take device events, as the real ones will; they write down
// what reaches them.
class RecordingPlaybackPage : public DetailPage, public HubPlaybackPage {
 public:
  RecordingPlaybackPage(const Rect& frame, QStringList* log) : DetailPage(frame), m_log(log) {}
  // The hub's question is answered from the DetailPage base, so the device the main view put on
  // the page is the one the hub is told about.
  QString PageDeviceUUID() const override { return deviceUUID(); }
  void OnVideoFrame(const device::VideoFrame& frame) override {
    *m_log << "playback video " + frame.Device();
  }
  void OnVideoFormat(const device::VideoFormat&) override {}
  void OnAudioFormat(const device::AudioFormat&) override {}
  void OnAudioBlock(const device::AudioBlock&) override {}
  void SearchTimeResult(int, int64_t, int64_t, bool) override {}
  void SearchEventResult(int, int64_t, int64_t, int, bool) override {}
  void SearchFileResult(int, int64_t, int64_t, int, bool) override {}
  void SearchNoDataResult() override { *m_log << "no data"; }
  void OnQuertyLastError(int32_t) override {}
  // The frame index test looks for this entry to know that closing the playback page released it.
  void releaseAllResource() override { *m_log << "playback released"; }

 private:
  QStringList* m_log;
};

// IgnoresMedia takes the video and audio callbacks. This page has no PageDeviceUUID as the
// playback and information pages do, so the tests read its device from the hub's m_pCurrentItem
// and from the DetailPage base.
class RecordingConfigurePage : public DetailPage, public device::IgnoresMedia<HubConfigurePage> {
 public:
  explicit RecordingConfigurePage(const Rect& frame) : DetailPage(frame) {}
  void OnConfigureCommand(int, const uint8_t*, int, int, int, bool) override {}
  void OnEnterConfigureResult(bool) override {}
  void OnSaveConfigureResult(bool) override {}
  void OnConfigureRequestUnanswered(bool) override {}
  void OnConfigureAnswerNotKnown(bool) override {}
  void OnConfigureReplyArriving() override {}
  void OnCheckEmailResult(bool) override {}
  void OnRequesetPreviewResult(bool) override {}
  void UpdatePlayerChannel(const QString&, int) override {}
};

class RecordingInformationPage : public DetailPage, public HubInformationPage {
 public:
  explicit RecordingInformationPage(const Rect& frame) : DetailPage(frame) {}
  QString PageDeviceUUID() const override { return deviceUUID(); }
  void OnGetNetworkInformation(const uint8_t*, int) override {}
  void OnGetOnlineClientInformation(const uint8_t*, int) override {}
};

// Hands the main view recording pages instead of the real ones. It is shared with the fixture, so
// the log and the counter can still be read after the pages that wrote to them are gone.
class RecordingParts : public MainViewParts {
 public:
  DetailPage* CreatePage(Page page, const Rect& frame, MainViewInterface&) override {
    // There is no default label: Pictures breaks out of the switch and gets a plain DetailPage,
    // which implements no hub interface and so has nothing to register.
    switch (page) {
      case Page::Playback: return new RecordingPlaybackPage(frame, &log);
      case Page::Configure: return new RecordingConfigurePage(frame);
      case Page::Information: return new RecordingInformationPage(frame);
      case Page::Pictures: break;
    }
    return new DetailPage(frame);
  }
  LiveViewPage* CreateLiveView(const Rect& frame, MainViewInterface& mainView, std::function<void()>) override {
    // The counter tells a kept live page from a rebuilt one: it is 1 after login and 2 after the
    // operator has left the live page and come back.
    ++livePages;
    return new RecordingLivePage(frame, mainView, &log);
  }
  // One log for every recording page, in call order. Tests clear it just before the step they
  // check and then compare the whole list.
  QStringList log;
  int livePages = 0;
};

class MainViewTest : public shelltest::ShellTest {
 protected:
  // The simulator asks for the password that devices() stores for the main device, so a login over
  // the loopback can succeed.
  void SetUp() override {
    ShellTest::SetUp();
    sim.config().password = "secret";
    ASSERT_TRUE(sim.start());
  }
  // The main view goes first, and the deferred deletes are run at once, so that pages still
  // waiting to be deleted are gone while the log, the simulator and the base fixture they may
  // touch still exist.
  void TearDown() override {
    main.reset();
    linktest::flushDeferredDeletes();
    ShellTest::TearDown();
  }
  // DeviceList.plist with the simulated recorder (and a second device at a
  // port where nothing answers).
  void devices(bool second = false) {
    if (second) {
      shelltest::writeDeviceList({{"Sim", sim.httpPort(), kMainViewDevice}, {"Nothing", 1, kSecond}});
    } else {
      shelltest::writeDeviceList({{"Sim", sim.httpPort(), kMainViewDevice}});
    }
    // Only the main device gets a stored password; the second one has an entry in the list and
    // nothing more.
    platform::CredentialStore::store(kMainViewDevice, "secret");
  }
  CMSMainView& make() {
    main = std::make_unique<CMSMainView>(Rect{0, 0, kW, kH}, parts);
    main->show();
    return *main;
  }
  // Looked up afresh on each call, since the hub may not hold the item yet; online() therefore
  // tests it for null before asking whether it is connected. It needs main to be set.
  DeviceItem* device() { return main->hub().FindDeviceItem(kMainViewDevice); }
  // Posts the notification that opens the live page, without going through the login form. The
  // flush then removes views marked for later deletion, so checks that follow see only what
  // remains.
  void logIn() {
    platform::NotificationCenter::instance().post(QString::fromLatin1(platform::NotificationCenter::kShowLiveMessage));
    linktest::flushDeferredDeletes();
  }
  // The device list and the password are put in place before the view is built, and the login
  // comes last. The wait is an EXPECT because an ASSERT cannot be used in a function that returns
  // a value.
  CMSMainView& online() {
    devices();
    make();
    logIn();
    EXPECT_TRUE(spinUntil([&] { return device() && device()->m_bConnected(); }));
    return *main;
  }
  Rect panel() { return ViewFrame::frame(main->serverList()); }
  // What the device received besides heartbeats.
  int requestsSeen() {
    // Each packet that is not a heartbeat adds 1. Heartbeats come on their own schedule and would
    // make a before and after comparison depend on timing.
    int n = 0;
    for (const QByteArray& p : sim.packets()) n += !sim::SimPackets::isHeartbeat(p);
    return n;
  }

  // Members are destroyed in reverse order, so the main view would go before the parts and the
  // simulator even without TearDown.
  sim::SimRov3Recorder sim;
  std::shared_ptr<RecordingParts> parts = std::make_shared<RecordingParts>();
  std::unique_ptr<CMSMainView> main;
};

TEST_F(MainViewTest, StartsWithTheLoginViewOverEverythingThePanelHiddenAndTheMenuClosed) {
  CMSMainView& m = make();
  ASSERT_TRUE(m.loginView());
  EXPECT_EQ(ViewFrame::frame(m.loginView()), (Rect{0, 0, kW, kH}));
  EXPECT_TRUE(m.loginView()->needAutoLogin());
  EXPECT_EQ(GlobalFunctions::GetParentPoint(), &m);
  EXPECT_EQ(m.currentPage(), nullptr);
  EXPECT_TRUE(m.serverList()->isHidden());
  EXPECT_TRUE(m.menuView()->isHidden());
  EXPECT_EQ(m.titleLable()->stringValue(), mainViewText("Root_Item_Live"));
  // The bar covers y 700 to 760 and the page area 0 to 700, so together they fill the window
  // without overlapping.
  EXPECT_EQ(ViewFrame::frame(m.operationView()), (Rect{0, kH - 60, kW, 60}));
  EXPECT_EQ(ViewFrame::frame(m.detailView()), (Rect{0, 0, kW, kH - 60}));
  EXPECT_EQ(ViewFrame::frame(m.operationButton()).width, 200);
  EXPECT_EQ(ViewFrame::frame(m.menuButton(1)).x - ViewFrame::frame(m.menuButton(0)).x, 70);
}

// The Menu key stands inside the bar, as far from the window's right edge
// as from the bar's top: its rounded edge is drawn whole, not cut by the
// window's edge, and the bar's own image shows beyond it.
TEST_F(MainViewTest, TheMenuKeyIsDrawnWholeInsideTheWindowsRightEdge) {
  CMSMainView& m = make();
  const Rect key = ViewFrame::frame(m.operationButton());
  const Rect bar = ViewFrame::bounds(m.operationView());
  EXPECT_GE(bar.width - key.maxX(), key.y) << "no room between the key and the window's right edge";
  const QImage shot = m.operationView()->grab().toImage();
  // Samples one row through the middle of the bar, at the last column and at the key's centre. The
  // key's x serves directly as a pixel column, which holds at a device pixel ratio of 1.
  const int row = shot.height() / 2;
  const QColor beyond = shot.pixelColor(shot.width() - 1, row);
  const QColor face = shot.pixelColor(int(key.x + key.width / 2), row);
  EXPECT_NE(beyond, face) << "the key's face reaches the window's edge";
}

// The connection is already up when online() returns, but the play request and its arrival at the
// recorder come later through the event loop, so those two are waited for and the rest is checked
// at once.
TEST_F(MainViewTest, LoginOpensTheLivePageConnectsEveryDeviceAndShowsThePanel) {
  CMSMainView& m = online();
  EXPECT_EQ(m.loginView(), nullptr);
  ASSERT_TRUE(m.liveView());
  EXPECT_EQ(m.currentPage(), m.liveView());
  EXPECT_EQ(ViewFrame::frame(m.liveView()), (Rect{0, 0, kW, kH - 60}));
  EXPECT_FALSE(m.serverList()->isHidden());
  // With the 1200 by 760 window this is x 906, y 90, 274 wide and 589 high; the right side ends at
  // 1180, 20 short of the window's edge.
  EXPECT_EQ(panel(), (Rect{kW - 294, 90, 274, kH - 171}));
  EXPECT_TRUE(m.isServerListShown());
  // The saved layout has to be read before anything else is asked of the live page, since what it
  // plays depends on it.
  EXPECT_EQ(parts->log.first(), "read layout");
  EXPECT_TRUE(spinUntil([&] { return parts->log.contains("play page " + kMainViewDevice); }));
  EXPECT_TRUE(spinUntil([&] { return sim.liveMask() == 1; }));
  EXPECT_EQ(m.menuButton(CMSMainView::kLive)->selectState(), 1);
}

TEST_F(MainViewTest, EachPageSwitchShowsOnePageCleansTheOldOneAndPlacesThePanel) {
  CMSMainView& m = online();
  // The stream must be running before the first switch, or the later wait for a mask of 0 would
  // pass without anything having been stopped.
  ASSERT_TRUE(spinUntil([&] { return sim.liveMask() == 1; }));
  const struct {
    int tag;
    const char* title;
  } pages[] = {{CMSMainView::kPicture, "Root_Item_Image"},
               {CMSMainView::kPlayback, "Root_Item_Playback"},
               {CMSMainView::kConfigure, "Root_Item_Setting"},
               {CMSMainView::kInformation, "Root_Item_Information"}};
  for (const auto& p : pages) {
    parts->log.clear();
    m.OPItemClickResponse(m.menuButton(p.tag));
    // Without the flush the page just left could still be a child of the detail view, and the
    // count of one page below would fail.
    linktest::flushDeferredDeletes();
    EXPECT_EQ(m.titleLable()->stringValue(), mainViewText(p.title));
    EXPECT_EQ(m.liveView(), nullptr);
    auto* page = qobject_cast<DetailPage*>(m.currentPage());
    ASSERT_TRUE(page) << p.title;
    EXPECT_EQ(page->parentWidget(), m.detailView());
    EXPECT_EQ(m.detailView()->findChildren<DetailPage*>(QString(), Qt::FindDirectChildrenOnly).size(), 1);
    // Away from the live page the page area gives up the panel's column and is 906 wide. The panel
    // starts at 19 and is 660 high, ending at 679 just as it does on the live page with 90 and
    // 589.
    EXPECT_EQ(ViewFrame::frame(m.detailView()), (Rect{0, 0, kW - 294, kH - 60}));
    EXPECT_EQ(panel(), (Rect{kW - 294, 19, 274, kH - 100}));
    EXPECT_EQ(page->deviceUUID(), kMainViewDevice) << p.title;
    for (int tag = 0; tag < CMSMainView::kMenuCount; ++tag) {
      EXPECT_EQ(m.menuButton(tag)->selectState(), tag == p.tag ? 1 : 0);
    }
    // Pictures comes first in the table, so this is the only switch that leaves the live page. The
    // layout has to be saved before the tiles are released.
    if (p.tag == CMSMainView::kPicture) {
      EXPECT_EQ(parts->log, (QStringList{"save layout", "release tiles", "stop dwell"}));
    }
  }
  EXPECT_TRUE(spinUntil([&] { return sim.liveMask() == 0; }));

  parts->log.clear();
  // Coming back to the live page must use the connection that is still open, so the number of
  // 0x101 packets may not grow.
  const int loginsBefore = int(sim.packetsWith(0x101).size());
  m.ServerListView_Delegate_OP_Item_Click(CMSMainView::kLive);
  ASSERT_TRUE(m.liveView());
  EXPECT_EQ(parts->livePages, 2);
  EXPECT_TRUE(parts->log.contains("play page " + kMainViewDevice));
  EXPECT_TRUE(spinUntil([&] { return sim.liveMask() == 1; }));
  EXPECT_EQ(int(sim.packetsWith(0x101).size()), loginsBefore);
}

TEST_F(MainViewTest, EachShownPageIsRegisteredWithTheHubAndClearedBeforeItGoes) {
  CMSMainView& m = online();
  DeviceHub& hub = m.hub();
  m.ShowPlaybackView();
  // HubPlaybackPage and DetailPage are unrelated bases of the same object, so only a dynamic_cast
  // can cross from one to the other; the hub's pointer is compared after that cast.
  auto* playback = dynamic_cast<HubPlaybackPage*>(m.currentPage());
  ASSERT_TRUE(playback);
  EXPECT_EQ(hub.playbackPage(), playback);
  EXPECT_EQ(hub.configurePage(), nullptr);
  EXPECT_EQ(playback->PageDeviceUUID(), kMainViewDevice);

  m.ShowConfigureView();
  EXPECT_EQ(hub.playbackPage(), nullptr) << "the hub would hold a freed page";
  EXPECT_EQ(hub.configurePage(), dynamic_cast<HubConfigurePage*>(m.currentPage()));
  // The hub's current item is set for the configuration page and goes back to null as soon as the
  // information page replaces it.
  EXPECT_EQ(hub.m_pCurrentItem(), device());

  m.ShowInformationView();
  EXPECT_EQ(hub.configurePage(), nullptr);
  EXPECT_EQ(hub.m_pCurrentItem(), nullptr);
  EXPECT_EQ(hub.informationPage(), dynamic_cast<HubInformationPage*>(m.currentPage()));

  m.ShowImageView();
  EXPECT_EQ(hub.informationPage(), nullptr);
  m.ShowLiveView();
  EXPECT_EQ(hub.playbackPage(), nullptr);
  EXPECT_EQ(hub.configurePage(), nullptr);
  EXPECT_EQ(hub.informationPage(), nullptr);
}

TEST_F(MainViewTest, AFrameIndexReportedAfterThePlaybackPageClosedGoesNowhere) {
  CMSMainView& m = online();
  m.ShowPlaybackView();
  ASSERT_TRUE(m.hub().playbackPage());
  // Drops what the login and the page switch sent, so that any 0x50B packet found at the end must
  // come from the two reports.
  sim.clearPackets();
  // One report posted from a decode thread while the page shows, one on the
  // main thread after it closed.
  std::thread decodeThread([&] { m.hub().PlayBackIndexFeedback(kMainViewDevice, 12); });
  // The join waits for the thread without running the event loop, so the first report is still
  // queued when the page closes on the next line. The second is made with no page at all.
  decodeThread.join();
  m.ShowLiveView();
  m.hub().PlayBackIndexFeedback(kMainViewDevice, 18);
  // Gives both reports time to reach the recorder if either were sent; an immediate check would
  // pass too easily.
  linktest::spinFor(100);
  EXPECT_TRUE(sim.packetsWith(0x50B).isEmpty());
  EXPECT_TRUE(parts->log.contains("playback released"));
}

TEST_F(MainViewTest, ChoosingTheLivePageWhileItShowsKeepsIt) {
  CMSMainView& m = online();
  LiveViewPage* page = m.liveView();
  parts->log.clear();
  m.OPItemClickResponse(m.menuButton(CMSMainView::kLive));
  EXPECT_EQ(m.liveView(), page);
  // The counter backs up the pointer comparison, because a new page could happen to be placed at
  // the old one's address.
  EXPECT_EQ(parts->livePages, 1);
  EXPECT_FALSE(parts->log.contains("release tiles"));
}

TEST_F(MainViewTest, PagesTakeTheirDeviceByTheRulesOfEachPage) {
  devices(true);
  CMSMainView& m = make();
  logIn();
  DeviceItem* second = m.hub().FindDeviceItem(kSecond);
  ASSERT_TRUE(second);
  m.ShowInformationView();
  EXPECT_EQ(qobject_cast<DetailPage*>(m.currentPage())->deviceUUID(), "");  // nothing connected yet
  ASSERT_TRUE(spinUntil([&] { return device()->m_bConnected(); }));
  // The information page picked no device while none was connected, so it is opened again to
  // choose anew now that the first one is up.
  m.ShowInformationView();
  EXPECT_EQ(qobject_cast<DetailPage*>(m.currentPage())->deviceUUID(), kMainViewDevice);
  m.ShowPlaybackView();
  m.ServerListView_Delegate_OP_Item_Click(CMSMainView::kPlayback);
  // kOtherDevice asks for a device other than the one passed in. With two in the list that is the
  // second, although nothing answers at its port, so the playback page does not need a connected
  // device.
  m.SetupOpenPage(device(), CMSMainView::kOtherDevice);
  EXPECT_EQ(qobject_cast<DetailPage*>(m.currentPage())->deviceUUID(), kSecond);
  m.ShowConfigureView();
  // Choosing a device while the configuration page shows must move both the hub's current item and
  // the page's own device; the two are checked separately.
  m.ShowDeviceOnPage(second);
  EXPECT_EQ(m.hub().m_pCurrentItem(), second);
  EXPECT_EQ(qobject_cast<DetailPage*>(m.currentPage())->deviceUUID(), kSecond);
}

TEST_F(MainViewTest, OperationMenuOpensAndClosesAroundAPageChoice) {
  CMSMainView& m = online();
  QTest::mouseClick(m.operationButton(), Qt::LeftButton);
  EXPECT_FALSE(m.menuView()->isHidden());
  QTest::mouseClick(m.menuButton(CMSMainView::kPicture), Qt::LeftButton);
  EXPECT_TRUE(m.menuView()->isHidden());
  EXPECT_EQ(m.titleLable()->stringValue(), mainViewText("Root_Item_Image"));
  EXPECT_FALSE(m.IsProgressShowing());
}

TEST_F(MainViewTest, TheOpenMenuCoversTheTitleBeneathIt) {
  CMSMainView& m = make();
  BaseView_UI* bar = m.operationView();
  const QString title = m.titleLable()->stringValue();
  // Renders the bar with the title and again with it blank, then puts the title back. The
  // rectangle where the two images differ is the part of the title that can be seen.
  auto withAndWithoutTitle = [&] {
    const QImage with = pixelprobe::render(bar);
    m.titleLable()->setStringValue(QString());
    const QImage without = pixelprobe::render(bar);
    m.titleLable()->setStringValue(title);
    return pixelprobe::difference(with, without);
  };
  // Taken with the menu closed as a control: if the title left no trace here, the check with the
  // open menu would prove nothing.
  const QRect titleInk = withAndWithoutTitle();
  ASSERT_FALSE(titleInk.isNull()) << "the closed menu leaves the title in view";
  m.OPClickResponse(m.operationButton());
  ASSERT_TRUE(m.menuView()->isVisible());
  const QRect seen = withAndWithoutTitle();
  // A title that is completely covered gives a null rectangle, which intersects nothing, so that
  // case passes as well.
  EXPECT_FALSE(seen.intersects(m.menuView()->geometry())) << "the title shows through the open menu";
}

TEST_F(MainViewTest, LogOffStopsStreamsSavesTheLayoutDisconnectsAndShowsLoginWithoutAutoLogin) {
  shelltest::writeAccount(true, true);
  CMSMainView& m = online();
  ASSERT_TRUE(spinUntil([&] { return sim.liveMask() == 1; }));
  parts->log.clear();
  m.OPItemClickResponse(m.menuButton(CMSMainView::kLogoff));
  linktest::flushDeferredDeletes();
  EXPECT_EQ(parts->log, (QStringList{"save layout", "release tiles", "stop dwell"}));
  EXPECT_EQ(m.currentPage(), nullptr);
  // The client's own flag is already down here, while the recorder notices the closed connection
  // only after the event loop has run, hence the wait that follows.
  EXPECT_FALSE(device()->m_bConnected());
  EXPECT_TRUE(spinUntil([&] { return !sim.hasClient(); }));
  EXPECT_TRUE(m.serverList()->isHidden());
  ASSERT_TRUE(m.loginView());
  EXPECT_FALSE(m.loginView()->needAutoLogin());
  EXPECT_FALSE(m.loginView()->autoLoginPending());
  EXPECT_EQ(m.menuButton(CMSMainView::kLogoff)->selectState(), 1);

  // The password field is filled some time after the login view appears. Pressing the login button
  // before that would send an empty password.
  ASSERT_TRUE(spinUntil([&] { return !m.loginView()->passwordField()->stringValue().isEmpty(); }))
      << "the remembered password comes from the keyring";
  m.loginView()->loginButton()->click();
  linktest::flushDeferredDeletes();
  ASSERT_TRUE(m.liveView());
  EXPECT_EQ(m.loginView(), nullptr);
  EXPECT_TRUE(spinUntil([&] { return device()->m_bConnected(); }));
}

TEST_F(MainViewTest, AccountResetDisconnectsAndEmptiesTheDeviceList) {
  CMSMainView& m = online();
  platform::NotificationCenter::instance().post(QString::fromLatin1(platform::NotificationCenter::kResetAccount));
  // The list is empty as soon as the notification returns; only the recorder's view of the closed
  // connection has to be waited for.
  EXPECT_EQ(m.serverList()->m_pServerListArray().count(), 0);
  EXPECT_TRUE(spinUntil([&] { return !sim.hasClient(); }));
}

TEST_F(MainViewTest, PanelSlidesOnTheLivePageWithTheGridAndElsewhereOnItsOwn) {
  CMSMainView& m = online();
  parts->log.clear();
  m.ServerListView_Delegate_Slider_Click();
  // Slid away, the panel starts at 1180 and leaves a 20-wide strip in the window; slid back, it
  // starts at 906.
  EXPECT_EQ(panel().x, kW - 20);
  EXPECT_FALSE(m.isServerListShown());
  EXPECT_EQ(parts->log, (QStringList{"resize 0", "hide button 0"}));
  m.ServerListView_Delegate_Slider_Click();
  EXPECT_EQ(panel().x, kW - 294);
  // The first two entries belong to the slide out, so mid(2) leaves just those of the slide back.
  EXPECT_EQ(parts->log.mid(2), (QStringList{"resize 1", "hide button 1"}));

  m.ShowImageView();
  m.ServerListView_Delegate_Slider_Click();
  EXPECT_EQ(panel().x, kW - 20);
  // On the other pages the page area stays 906 wide while the panel is away; only the live page is
  // told to resize.
  EXPECT_EQ(ViewFrame::frame(m.detailView()).width, kW - 294);
  m.ServerListView_Delegate_Slider_Click();
  EXPECT_EQ(panel().x, kW - 294);
}

TEST_F(MainViewTest, TheWindowIsFixedAndQuitFinishesTheLivePageWithoutTellingTheDevices) {
  devices();
  // The delegate builds its own main view here and the fixture's main stays null, so this test
  // waits on the simulator and must not call device().
  AppDelegate app(parts);
  app.applicationDidFinishLaunching();
  QWidget* window = app.window();
  EXPECT_EQ(window->windowTitle(), mainViewText("Application_title"));
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_EQ(ViewFrame::frame(app.mainView()),
            (Rect{0, 0, double(AppDelegate::kWindowWidth), double(AppDelegate::kWindowHeight)}));
  logIn();
  ASSERT_TRUE(spinUntil([&] { return sim.liveMask() == 1; }));
  parts->log.clear();
  const int before = requestsSeen();
  platform::NotificationCenter::instance().post(
      QString::fromLatin1(platform::NotificationCenter::kApplicationWillClose));
  // The closing notification only saves the layout. The terminate call below saves it again and
  // then releases the tiles, which makes four entries.
  EXPECT_EQ(parts->log, QStringList{"save layout"});
  EXPECT_TRUE(app.applicationShouldTerminateAfterLastWindowClosed());
  EXPECT_EQ(parts->log, (QStringList{"save layout", "save layout", "release tiles", "stop dwell"}));
  // A second terminate call must add nothing, so the live page is not finished twice.
  app.applicationShouldTerminateAfterLastWindowClosed();
  EXPECT_EQ(parts->log.size(), 4);
  linktest::spinFor(50);
  EXPECT_EQ(requestsSeen(), before);
  // The mask is still 1 and no new request was counted: quitting sends the recorder no stop for
  // its stream.
  EXPECT_EQ(sim.liveMask(), 1u);
}

}  // namespace
