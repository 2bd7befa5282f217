// The whole road with the real live page inside the main view: the layout
// of the last run comes back at login, the device's login starts its
// channels, the tile shows its pictures, the device panel key slides the
// panel, and log-off saves the layout and lets the device go.
#include "LinkTestSupport.h"
#include "ShellFixture.h"
#include "SimClip.h"
#include "SimRov3Recorder.h"
#include "app/CMSMainView.h"
#include "devices/DeviceItem.h"
#include "app/LiveMainViewParts.h"
#include "ui/GlobalFunctions.h"
#include "live/LiveView.h"
#include "live/PlayOrderFile.h"
#include "devices/DeviceListFile.h"
#include "platform/TextFormat.h"
#include "live/VideoViewManager.h"
#include "tile/PictureView.h"
#include "tile/Player_UI.h"
#include "ui/BaseNSButton.h"

#include <gtest/gtest.h>

#include <QFile>

using linktest::spinUntil;

namespace {

const QString kDevice = "101112131415";

class LiveShellTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    const QString clip = sim::SimClip::generate(testenv::scratchDir("live-shell-clip"), 50, 160, 96);
    ASSERT_FALSE(clip.isEmpty());
    sim.setClip(sim::SimClip::load(clip));
    sim.config().autoStream = true;
    sim.config().password = "secret";
    ASSERT_TRUE(sim.start());
    shelltest::writeDeviceList({{"Sim", sim.httpPort(), kDevice}});
    platform::CredentialStore::store(kDevice, "secret");
  }
  void TearDown() override {
    main.reset();
    linktest::flushDeferredDeletes();
    ShellTest::TearDown();
  }

  std::unique_ptr<CMSMainView> main;
  sim::SimRov3Recorder sim;
};

TEST_F(LiveShellTest, LoginRestoresTheLayoutStartsItsChannelsAndLogOffSavesIt) {
  PlayOrderFile::Content layout;
  layout.visiblePage = 1;
  layout.pages = {PlayOrderFile::Page{1, {}}, PlayOrderFile::Page{4, {{kDevice, 2, "Sim", "m", 6}}}};
  ASSERT_TRUE(PlayOrderFile::Write(layout));
  main = std::make_unique<CMSMainView>(platform::Rect{0, 0, 1200, 760}, std::make_shared<LiveMainViewParts>());
  main->show();
  platform::NotificationCenter::instance().post(QString::fromLatin1(platform::NotificationCenter::kShowLiveMessage));
  linktest::flushDeferredDeletes();
  auto* live = qobject_cast<LiveView*>(main->liveView());
  ASSERT_NE(live, nullptr);
  EXPECT_EQ(live->m_pParent(), &main->hub()) << "the live page is made with the hub as its interface";
  EXPECT_EQ(live->currentPage(), 1);
  EXPECT_FALSE(live->videoManager(1)->GetDwellState()) << "tiles ask their grid whether the dwell tour runs";
  ASSERT_TRUE(spinUntil([&] { return sim.liveMask() == 0b100; })) << "the device's login starts the restored channel";
  Player_UI* tile = live->videoManager(1)->player(0);
  ASSERT_TRUE(spinUntil([&] { return tile->imageView()->hasPicture(); }, 8000));

  const bool panelShown = main->isServerListShown();
  live->BtnAction(108);
  EXPECT_NE(main->isServerListShown(), panelShown);

  live->BtnAction(1);
  main->OPItemClickResponse(main->menuButton(CMSMainView::kLogoff));
  linktest::flushDeferredDeletes();
  ASSERT_TRUE(spinUntil([&] { return !sim.hasClient(); }));
  const std::optional<PlayOrderFile::Content> saved = PlayOrderFile::Read();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->visiblePage, 1);
  EXPECT_EQ(saved->pages.at(1)->mode, 1);
  EXPECT_EQ(saved->pages.at(1)->records, (std::vector<TileRecord>{{kDevice, 2, "Sim", "m", 6}}));
}

}  // namespace

namespace {

QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write(bytes);
}

// A damaged device list: the operator is told where its copy is, and the
// layout, whose tiles name the devices of that list, is not rewritten with
// empty tiles by the log-off; a damaged layout is kept beside it the same
// way.
TEST_F(LiveShellTest, ADamagedDeviceListLeavesTheLayoutAsItWas) {
  const QString list = DeviceListFile::path();
  const QString layoutPath = PlayOrderFile::FilePath();
  const QByteArray cut = bytesOf(list).left(bytesOf(list).size() / 2);
  const struct {
    const char* what;
    bool damageList;
    QString alertKey;
    QString keptAt;
  } cases[] = {
      {"device list cut in half", true, "ServerList_File_Unreadable", list + ".unreadable"},
      {"layout cut in half", false, "Live_Layout_Unreadable", layoutPath + ".unreadable"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlayOrderFile::Content layout;
    layout.pages = {PlayOrderFile::Page{4, {{kDevice, 2, "Sim", "m", 6}}}};
    ASSERT_TRUE(PlayOrderFile::Write(layout));
    const QByteArray layoutBytes = c.damageList ? bytesOf(layoutPath) : bytesOf(layoutPath).left(40);
    if (c.damageList) writeBytes(list, cut);
    else writeBytes(layoutPath, layoutBytes);
    main = std::make_unique<CMSMainView>(platform::Rect{0, 0, 1200, 760}, std::make_shared<LiveMainViewParts>());
    main->show();
    platform::NotificationCenter::instance().post(QString::fromLatin1(platform::NotificationCenter::kShowLiveMessage));
    linktest::flushDeferredDeletes();
    const QString told = platform::TextFormat::fill(GlobalFunctions::GetLocalString(c.alertKey), {c.keptAt});
    EXPECT_TRUE(spinUntil([&] { return alertTexts().count(told) == 1; })) << alertTexts().join('\n').toStdString();
    alerts->answer(platform::kAlertDefault);
    EXPECT_EQ(bytesOf(c.keptAt), c.damageList ? cut : layoutBytes);
    main->OPItemClickResponse(main->menuButton(CMSMainView::kLogoff));
    linktest::flushDeferredDeletes();
    main.reset();
    if (c.damageList) { EXPECT_EQ(bytesOf(layoutPath), layoutBytes) << "the layout is left as it was"; }
    EXPECT_EQ(bytesOf(c.keptAt), c.damageList ? cut : layoutBytes);
    shelltest::writeDeviceList({{"Sim", sim.httpPort(), kDevice}});
  }
}

}  // namespace
