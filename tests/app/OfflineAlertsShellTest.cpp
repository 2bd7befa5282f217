// "The device is offline." inside the real main view, against two simulated
// recorders that are switched off and on again: on each page that tells it
// (the live page's colour panel, playback, information, the configuration
// frame) the alert about recorder A stays while recorder B comes back, and
// goes once A itself is logged in again.
#include "LinkTestSupport.h"
#include "ShellFixture.h"
#include "SimClip.h"
#include "SimRov3Recorder.h"
#include "app/CMSMainView.h"
#include "app/LiveMainViewParts.h"
#include "configure/ConfigureView.h"
#include "devices/DeviceItem.h"
#include "devices/HubTimings.h"
#include "live/LiveColorPanel.h"
#include "live/LiveView.h"
#include "platform/AlertService.h"
#include "platform/Popover.h"
#include "playback/InformationView.h"
#include "playback/PlaybackView.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSTabBar.h"
#include "ui/BaseUITabBarItem.h"
#include "ui/GlobalFunctions.h"
#include "ui/NSActionColorView.h"

#include <QTest>
#include <gtest/gtest.h>

#include <functional>

using linktest::spinUntil;

namespace {

const QString kDeviceA = "303132333435";
const QString kDeviceB = "404142434445";

// Declared ahead because the function pointers in OfflinePage take the fixture by reference before
// it is defined.
class OfflineAlertsShell;

// One page that tells the operator the device is offline: how it is opened
// (while both recorders are up) and the operator's press that gets the alert
// once recorder A is off.
struct OfflinePage {
  // Becomes the last part of the test's name, so each must be unique and made of letters, digits
  // or underscores.
  const char* name;
  // Plain function pointers are enough, since the lambdas in the table capture nothing and reach
  // all they need through the fixture.
  void (*open)(OfflineAlertsShell& t);
  void (*press)(OfflineAlertsShell& t);
};

// googletest finds this by overload and prints the page's name in its output instead of the bytes
// of the struct.
void PrintTo(const OfflinePage& p, std::ostream* os) { *os << p.name; }

// The members are public because the lambdas in the table, which are not part of the class, use
// them.
class OfflineAlertsShell : public shelltest::ShellTest, public ::testing::WithParamInterface<OfflinePage> {
 public:
  void SetUp() override {
    ShellTest::SetUp();
    const QString clip = sim::SimClip::generate(testenv::scratchDir("offline-alerts-clip"), 25, 160, 96);
    ASSERT_FALSE(clip.isEmpty()) << "ffmpeg could not make the test clip";
    for (sim::SimRov3Recorder* r : {&recorderA, &recorderB}) {
      r->setClip(sim::SimClip::load(clip));
      r->config().autoStream = true;
      r->config().password = "secret";
      ASSERT_TRUE(r->start());
    }
    // Recorder A is listed first. The pages opened from the menu are given no device by the test,
    // yet the alert they raise has to be about A.
    shelltest::writeDeviceList({{"A", recorderA.httpPort(), kDeviceA}, {"B", recorderB.httpPort(), kDeviceB}});
    platform::CredentialStore::store(kDeviceA, "secret");
    platform::CredentialStore::store(kDeviceB, "secret");
    main = std::make_unique<CMSMainView>(platform::Rect{0, 0, 1280, 760}, std::make_shared<LiveMainViewParts>());
    main->show();
    platform::NotificationCenter::instance().post(QString::fromLatin1(platform::NotificationCenter::kShowLiveMessage));
    linktest::flushDeferredDeletes();
    // Both recorders must be logged in before a page opens, so that each page starts with a
    // connected device and no alert.
    ASSERT_TRUE(spinUntil([&] { return Connected(kDeviceA) && Connected(kDeviceB); }));
  }
  void TearDown() override {
    main.reset();
    linktest::flushDeferredDeletes();
    ShellTest::TearDown();
  }

  bool Connected(const QString& uuid) const {
    const DeviceItem* item = main->hub().FindDeviceItem(uuid);
    return item && item->m_bConnected();
  }
  void Menu(int tag) {
    QTest::mouseClick(main->menuButton(tag), Qt::LeftButton);
    linktest::flushDeferredDeletes();
  }
  // Gives null when the page showing is of another type, so callers must have opened the matching
  // page first.
  template <typename Page>
  Page* Current() const {
    return qobject_cast<Page*>(main->currentPage());
  }
  LiveView* Live() const { return dynamic_cast<LiveView*>(main->liveView()); }
  // A failed ASSERT leaves only this function, not the test that called it.
  static void PressTab(BaseNSTabBar* bar, int tag) {
    ASSERT_TRUE(bar);
    BaseUITabBarItem* item = bar->getItem(tag);
    ASSERT_TRUE(item);
    QTest::mousePress(item, Qt::LeftButton, {}, item->rect().center());
  }
  // The recorder is switched on again and the client's retry logs in.
  void BackOn(sim::SimRov3Recorder& recorder, const QString& uuid) {
    // The recorder has to listen before the clock moves on, or the retry would find nothing there.
    // The device list is not rewritten, so it must come back on the port it had before.
    ASSERT_TRUE(recorder.start());
    clock.advance(HubTimings::kDefaultRetryMs);
    ASSERT_TRUE(spinUntil([&] { return Connected(uuid); })) << uuid.toStdString();
  }
  // Compares the text too, so another alert that happens to be open does not count as this one.
  bool OfflineShowing() const {
    return alerts->isShowing() && alerts->current().message == GlobalFunctions::GetLocalString("Device_State_Offline");
  }

  sim::SimRov3Recorder recorderA;
  sim::SimRov3Recorder recorderB;
  std::unique_ptr<CMSMainView> main;
};

const OfflinePage kOfflinePages[] = {
    {"LiveColourSave",
     [](OfflineAlertsShell& t) {
       t.main->hub().ServerListView_Delegate_PlayChannel(t.main->hub().FindDeviceItem(kDeviceA), 0);
       QTest::mouseClick(t.Live()->toolbarKey(104), Qt::LeftButton);
       // The colour panel must be up in its popover before the recorders stop, because the later
       // press goes to its save key.
       ASSERT_TRUE(spinUntil([&] {
         return t.Live()->popover() && t.Live()->popover()->contentView() == t.Live()->colorPanel();
       }));
     },
     [](OfflineAlertsShell& t) { QTest::mouseClick(t.Live()->colorPanel()->saveKey(), Qt::LeftButton); }},
    {"PlaybackTimeTab", [](OfflineAlertsShell& t) { t.Menu(CMSMainView::kPlayback); },
     [](OfflineAlertsShell& t) {
       OfflineAlertsShell::PressTab(t.Current<PlaybackView>()->m_pBottomTabBar(), PlaybackView::kTabTime);
     }},
    {"InformationNetworkTab", [](OfflineAlertsShell& t) { t.Menu(CMSMainView::kInformation); },
     [](OfflineAlertsShell& t) { OfflineAlertsShell::PressTab(t.Current<InformationView>()->tabBarView(), 1001); }},
    {"ConfigureBasicEntry", [](OfflineAlertsShell& t) { t.Menu(CMSMainView::kConfigure); },
     [](OfflineAlertsShell& t) { QTest::mouseClick(t.Current<ConfigureView>()->rowView(2), Qt::LeftButton); }},
};

TEST_P(OfflineAlertsShell, TheAlertAboutADeviceGoesWhenThatDeviceIsBack) {
  const OfflinePage& page = GetParam();
  page.open(*this);
  // The ASSERTs inside the open step end only that lambda, so the test has to look for their
  // failure itself.
  ASSERT_FALSE(HasFatalFailure());
  ASSERT_FALSE(alerts->isShowing());
  BaseView_UI* const shown = main->currentPage();
  recorderA.stop();
  recorderB.stop();
  // Both clients must have noticed the loss before the press; otherwise the page could still treat
  // A as connected and raise no alert.
  ASSERT_TRUE(spinUntil([&] { return !Connected(kDeviceA) && !Connected(kDeviceB); }));

  page.press(*this);
  ASSERT_TRUE(spinUntil([&] { return OfflineShowing(); })) << "the press tells that A is offline";
  EXPECT_EQ(alertTexts(), QStringList{GlobalFunctions::GetLocalString("Device_State_Offline")});

  // Moving the clock also passes A's retry time, but A is still switched off, so only B can log
  // in.
  BackOn(recorderB, kDeviceB);
  // Leaves time for a wrong dismissal to happen before the alert is checked again.
  linktest::spinFor(300);
  EXPECT_TRUE(OfflineShowing()) << "B is back, A is still offline";

  BackOn(recorderA, kDeviceA);
  EXPECT_TRUE(spinUntil([&] { return !alerts->isShowing(); })) << "A is back: the alert that said otherwise goes";
  EXPECT_FALSE(platform::AlertService::isOpen());
  // Nothing may be queued behind the alert either, or another one would open once this one has
  // gone.
  EXPECT_EQ(platform::AlertService::waitingCount(), 0);
  EXPECT_EQ(alertTexts().size(), 1) << "and nothing else was said";
  EXPECT_EQ(main->currentPage(), shown) << "on the same page";
}

INSTANTIATE_TEST_SUITE_P(Pages, OfflineAlertsShell, ::testing::ValuesIn(kOfflinePages),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
