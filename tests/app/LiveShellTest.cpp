// The whole road with the real live page inside the main view: the layout
// of the last run comes back at login, the device's login starts its
// channels, the tile shows its pictures, the device panel key slides the
// panel, and log-off saves the layout and lets the device go.
#include "LinkTestSupport.h"
#include "ShellFixture.h"
#include "SimClip.h"
#include "SimRov3Recorder.h"
#include "app/AppDelegate.h"
#include "app/CMSMainView.h"
#include "app/LoginView.h"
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
#include <QFileInfo>
#include <QTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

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

namespace {

// Opens pipes for writing while the test waits longer than it should, so
// that a reader held up in one goes on (and the test fails instead of
// hanging); it never opens one before that.
class PipeRelease {
 public:
  explicit PipeRelease(QStringList pipes) : m_pipes(std::move(pipes)), m_thread([this] { Run(); }) {}
  ~PipeRelease() {
    {
      std::lock_guard<std::mutex> lock(m_mutex);
      m_done = true;
    }
    m_wake.notify_all();
    m_thread.join();
  }
  bool released() const { return m_released; }

 private:
  void Run() {
    std::unique_lock<std::mutex> lock(m_mutex);
    if (m_wake.wait_for(lock, std::chrono::seconds(10), [this] { return m_done; })) return;
    m_released = true;
    while (!m_wake.wait_for(lock, std::chrono::milliseconds(100), [this] { return m_done; })) {
      for (const QString& pipe : m_pipes) {
        const int fd = ::open(QFile::encodeName(pipe).constData(), O_WRONLY | O_NONBLOCK);
        if (fd >= 0) ::close(fd);
      }
    }
  }
  const QStringList m_pipes;
  std::mutex m_mutex;
  std::condition_variable m_wake;
  bool m_done = false;
  std::atomic<bool> m_released{false};
  std::thread m_thread;
};

// Pipes that no one writes into stand at the copy names of an empty, damaged
// device list and account file: the start never waits on them; each file
// goes to the next free copy name, which the operator is told.
TEST_F(LiveShellTest, PipesAtTheCopyNamesDoNotHoldTheStart) {
  const QStringList files = {DeviceListFile::path(), AccountRecord::path()};
  QStringList pipes;
  for (const QString& f : files) {
    writeBytes(f, QByteArray());
    pipes << f + ".unreadable";
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipes.back()).constData(), 0600), 0);
  }
  {
    PipeRelease release(pipes);
    main = std::make_unique<CMSMainView>(platform::Rect{0, 0, 1200, 760}, std::make_shared<LiveMainViewParts>());
    main->show();
    linktest::flushDeferredDeletes();
    EXPECT_FALSE(release.released()) << "the start waited on a pipe";
  }
  const QString told = platform::TextFormat::fill(GlobalFunctions::GetLocalString("ServerList_File_Unreadable"),
                                                  {DeviceListFile::path() + ".unreadable-2"});
  EXPECT_TRUE(spinUntil([&] { return alertTexts().count(told) == 1; })) << alertTexts().join('\n').toStdString();
  for (const QString& f : files) {
    EXPECT_TRUE(QFileInfo(f + ".unreadable-2").isFile()) << f.toStdString();
    EXPECT_FALSE(QFileInfo(f + ".unreadable").isFile()) << "the pipe stays as it was";
  }
  ASSERT_TRUE(main->loginView() && main->loginView()->createPanel()) << "no account: the login asks for one";
}

// The operator goes from page to page as the menu takes them.
void openFromTheMenu(AppDelegate& app, int tag) {
  QTest::mouseClick(app.mainView()->operationButton(), Qt::LeftButton);
  BaseNSButton* key = app.mainView()->menuButton(tag);
  ASSERT_TRUE(key && key->isVisible());
  QTest::mouseClick(key, Qt::LeftButton);
  linktest::flushDeferredDeletes();
}

// After a damaged device list the layout file is left as it was while the
// client runs, but what the operator sets stays on the page for the run: a
// one-tile grid picked, Pictures opened and Live again still shows it, and
// the operator is told where the file's bytes are kept. At quit the layout
// set is written, and the earlier bytes stay beside it.
TEST_F(LiveShellTest, ALayoutSetAfterADamagedDeviceListStaysForTheRunAndIsWrittenAtQuit) {
  const QString layoutPath = PlayOrderFile::FilePath();
  PlayOrderFile::Content layout;
  layout.pages = {PlayOrderFile::Page{4, {{kDevice, 2, "Sim", "m", 6}}}};
  ASSERT_TRUE(PlayOrderFile::Write(layout));
  const QByteArray layoutBytes = bytesOf(layoutPath);
  writeBytes(DeviceListFile::path(), bytesOf(DeviceListFile::path()).left(40));
  AppDelegate app;
  app.applicationDidFinishLaunching();
  platform::NotificationCenter::instance().post(QString::fromLatin1(platform::NotificationCenter::kShowLiveMessage));
  linktest::flushDeferredDeletes();
  ASSERT_TRUE(spinUntil([&] { return alerts->isShowing(); }));
  alerts->answer(platform::kAlertDefault);
  auto* live = qobject_cast<LiveView*>(app.mainView()->liveView());
  ASSERT_TRUE(live);
  EXPECT_EQ(live->visibleGrid()->GetDisplayMode(), 4);
  QTest::mouseClick(live->toolbarKey(1), Qt::LeftButton);
  ASSERT_EQ(live->visibleGrid()->GetDisplayMode(), 1);

  const qsizetype before = alertTexts().size();
  ASSERT_NO_FATAL_FAILURE(openFromTheMenu(app, CMSMainView::kPicture));
  const QString told =
      platform::TextFormat::fill(GlobalFunctions::GetLocalString("Live_Layout_Held"), {layoutPath + ".earlier"});
  EXPECT_EQ(alertTexts().mid(before), QStringList{told});
  while (alerts->answer(platform::kAlertDefault)) {
  }
  EXPECT_EQ(bytesOf(layoutPath), layoutBytes) << "the file is left as it was while the client runs";
  EXPECT_EQ(bytesOf(layoutPath + ".earlier"), layoutBytes);

  ASSERT_NO_FATAL_FAILURE(openFromTheMenu(app, CMSMainView::kLive));
  live = qobject_cast<LiveView*>(app.mainView()->liveView());
  ASSERT_TRUE(live);
  EXPECT_EQ(live->visibleGrid()->GetDisplayMode(), 1) << "the layout set stays for the run";
  EXPECT_EQ(alertTexts().size(), before + 1) << "told once";

  ASSERT_NO_FATAL_FAILURE(openFromTheMenu(app, CMSMainView::kQuit));
  EXPECT_FALSE(app.window()->isVisible());
  const std::optional<PlayOrderFile::Content> written = PlayOrderFile::Read();
  ASSERT_TRUE(written && !written->pages.empty() && written->pages.front());
  EXPECT_EQ(written->pages.front()->mode, 1) << "the layout set is written at quit";
  EXPECT_EQ(bytesOf(layoutPath + ".earlier"), layoutBytes) << "what the file held stays beside it";
}

}  // namespace
