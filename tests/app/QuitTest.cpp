// Quitting while a tile records, with the real live page against the
// simulated recorder: the window goes at once, the clip is finished with its
// index and the decode threads are stopped before the quit ends, and nothing
// is sent to the device; a record disk that stalls holds the quit only
// after the window has gone, and the log says what it waits for.
#include <gtest/gtest.h>

#include <QDirIterator>
#include <QElapsedTimer>
#include <QTest>
#include <QWindow>

#include <functional>

#include "LinkTestSupport.h"
#include "LogCapture.h"
#include "MediaTools.h"
#include "ShellFixture.h"
#include "SimClip.h"
#include "SimPackets.h"
#include "SimRov3Recorder.h"
#include "StallingDisk.h"
#include "app/AppDelegate.h"
#include "app/LoginView.h"
#include "devices/DeviceItem.h"
#include "devices/ServerListView.h"
#include "platform/KeyringWorker.h"
#include "live/LiveView.h"
#include "live/PlayOrderFile.h"
#include "live/VideoViewManager.h"
#include "playback/FolderReader.h"
#include "playback/PlaybackView.h"
#include "playback/SnapshotAlbumView.h"
#include "device/LinkTimings.h"
#include "tile/DecodeEngine.h"
#include "tile/Player_UI.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSLable.h"
#include "ui/GlobalFunctions.h"
#include "ui/NSMyOutLineView.h"

using linktest::spinUntil;

namespace {

constexpr int32_t kRecordKey = 101;
const QString kQuitDevice = "303132333435";

QStringList clipsUnder(const QString& dir) {
  QStringList files;
  QDirIterator it(dir, {"*.mp4"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) files << it.next();
  return files;
}

class QuitTest : public shelltest::ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    const QString clip = sim::SimClip::generate(testenv::scratchDir("shell-quit-clip"), 50, 160, 96);
    ASSERT_FALSE(clip.isEmpty()) << "ffmpeg could not make the test clip";
    sim.setClip(sim::SimClip::load(clip));
    sim.config().autoStream = true;
    sim.config().password = "secret";
    ASSERT_TRUE(sim.start());
    shelltest::writeDeviceList({{"Sim", sim.httpPort(), kQuitDevice}});
    platform::CredentialStore::store(kQuitDevice, "secret");
    // The link's keep-alive goes on while the quit runs (on a slow machine
    // the quit takes seconds): it is no request, however often it comes.
    device::LinkTimings::setHeartbeatMs(100);
  }
  void TearDown() override {
    linktest::flushDeferredDeletes();
    ShellTest::TearDown();
  }
  // What the device received besides heartbeats.
  int requestsSeen() {
    int n = 0;
    for (const QByteArray& p : sim.packets()) n += !sim::SimPackets::isHeartbeat(p);
    return n;
  }

  // The device's first channel played on the first tile and recorded, until
  // its clip holds pictures.
  void StartRecording(AppDelegate& app, LiveView** live, Player_UI** tile) {
    CMSMainView* main = app.mainView();
    DeviceItem* item = main->hub().FindDeviceItem(kQuitDevice);
    ASSERT_TRUE(item && spinUntil([&] { return item->m_bConnected(); }));
    *live = qobject_cast<LiveView*>(main->liveView());
    ASSERT_TRUE(*live);
    main->hub().ServerListView_Delegate_PlayChannel(item, 0);
    Player_UI* shown = (*live)->videoManager(0)->player(0);
    *tile = shown;
    ASSERT_TRUE(spinUntil([&] { return shown->imageView() && shown->imageView()->hasPicture(); }, 8000));
    const QString folder = recordFolder();
    QDir(folder).removeRecursively();
    (*live)->BtnAction(kRecordKey);
    ASSERT_TRUE(shown->m_bRecording());
    ASSERT_TRUE(spinUntil(
        [&] { return !clipsUnder(folder).isEmpty() && QFileInfo(clipsUnder(folder).first()).size() > 4096; }, 8000));
  }
  static QString recordFolder() { return platform::Paths::documentsDir() + "/RECORD/" + kQuitDevice; }

  sim::SimRov3Recorder sim;
};

// However the quit is asked: as the window system's close asks it (the
// last window closed), with Ctrl+Q, or with the menu's Quit.
TEST_F(QuitTest, QuitWhileRecordingFinishesTheClipStopsDecodingAndSendsNothing) {
  const struct {
    const char* how;
    std::function<void(AppDelegate&)> quit;
  } ways[] = {
      {"last window closed", [](AppDelegate& app) { EXPECT_TRUE(app.applicationShouldTerminateAfterLastWindowClosed()); }},
      {"Ctrl+Q", [](AppDelegate& app) {
         ASSERT_TRUE(QTest::qWaitForWindowActive(app.window()));
         QTest::keyClick(app.window()->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
       }},
      {"the menu's Quit", [](AppDelegate& app) {
         QTest::mouseClick(app.mainView()->operationButton(), Qt::LeftButton);
         BaseNSButton* quit = app.mainView()->menuButton(CMSMainView::kQuit);
         ASSERT_TRUE(quit && quit->isVisible());
         QTest::mouseClick(quit, Qt::LeftButton);
       }},
  };
  for (const auto& way : ways) {
    SCOPED_TRACE(way.how);
    sim.clearPackets();
    AppDelegate app;
    app.applicationDidFinishLaunching();
    platform::NotificationCenter::instance().post(QString::fromLatin1(platform::NotificationCenter::kShowLiveMessage));
    LiveView* live = nullptr;
    Player_UI* tile = nullptr;
    ASSERT_NO_FATAL_FAILURE(StartRecording(app, &live, &tile));
    const QString folder = recordFolder();
    QFile::remove(PlayOrderFile::FilePath());
    const int before = requestsSeen();
    // The quit lets the tile go; what is left to look at afterwards is the
    // grid, the clip on disk, the layout file and the device.
    const QPointer<Player_UI> watched(tile);
    tile = nullptr;
    DeviceItem* item = app.mainView()->hub().FindDeviceItem(kQuitDevice);

    way.quit(app);
    EXPECT_TRUE(watched.isNull()) << "the tile, its recording and its decode thread are gone";
    EXPECT_EQ(live->videoManager(0)->player(0), nullptr);
    EXPECT_FALSE(app.window()->isVisible());
    const QStringList clips = clipsUnder(folder);
    ASSERT_EQ(clips.size(), 1);
    EXPECT_GT(mediatools::DecodedFrameCount(clips.first()), 0) << "the clip has its index before the window goes";
    const std::optional<PlayOrderFile::Content> layout = PlayOrderFile::Read();
    ASSERT_TRUE(layout) << "the layout is saved";
    ASSERT_FALSE(layout->pages.empty());
    ASSERT_TRUE(layout->pages.front());
    ASSERT_FALSE(layout->pages.front()->records.empty());
    EXPECT_EQ(layout->pages.front()->records.front().uuid, kQuitDevice);
    linktest::spinFor(50);
    EXPECT_EQ(requestsSeen(), before);
    EXPECT_TRUE(item->m_bConnected()) << "the link is left as it is";
  }
}

// Answers the stalled disk when the quit logs what it waits for, and notes
// whether the window was still on the screen then.
class AnswerWhenLogged {
 public:
  AnswerWhenLogged(StallingDisk& disk, QWidget* window) : m_disk(disk), m_window(window) {
    s_self = this;
    m_previous = qInstallMessageHandler(Handle);
  }
  ~AnswerWhenLogged() {
    qInstallMessageHandler(m_previous);
    s_self = nullptr;
  }
  int times = 0;
  bool windowShown = false;

 private:
  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    AnswerWhenLogged* self = s_self;
    if (self && message.contains("waiting for the record disk")) {
      ++self->times;
      self->windowShown = self->m_window->isVisible();
      self->m_disk.Answer();
    }
    if (self && self->m_previous) self->m_previous(type, context, message);
  }
  static inline AnswerWhenLogged* s_self = nullptr;
  StallingDisk& m_disk;
  QWidget* m_window;
  QtMessageHandler m_previous = nullptr;
};

// The record disk stops answering (a frozen file system) while a tile
// records, and the operator quits: the window goes before anything waits for
// the disk, one log line says what the quit waits for, and once the disk
// answers the clip is finished whole.
TEST_F(QuitTest, QuitWhileTheRecordDiskStallsClosesTheWindowFirst) {
  AppDelegate app;
  app.applicationDidFinishLaunching();
  platform::NotificationCenter::instance().post(QString::fromLatin1(platform::NotificationCenter::kShowLiveMessage));
  LiveView* live = nullptr;
  Player_UI* tile = nullptr;
  ASSERT_NO_FATAL_FAILURE(StartRecording(app, &live, &tile));
  const QString folder = recordFolder();
  ASSERT_TRUE(QTest::qWaitForWindowActive(app.window()));
  StallingDisk disk;
  disk.Stall();
  ASSERT_TRUE(spinUntil([&] { return disk.HeldCalls() > 0; }, 8000)) << "the writer waits for the disk";
  LogCapture log;
  AnswerWhenLogged answer(disk, app.window());
  QTest::keyClick(app.window()->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
  EXPECT_EQ(answer.times, 1);
  EXPECT_FALSE(answer.windowShown) << "the window was still there while the quit waited for the disk";
  EXPECT_EQ(disk.HeldTooLong(), 0);
  EXPECT_EQ(disk.MainThreadCalls(), 0);
  const QStringList clips = clipsUnder(folder);
  ASSERT_EQ(clips.size(), 1);
  EXPECT_GT(mediatools::DecodedFrameCount(clips.first()), 0) << "the clip is whole";
}

// Ctrl+Q while every keyring call hangs (the device list's lookups and the
// remembered password's, as with an unlock prompt nobody answers): the
// application's objects are gone within a bounded time, however long the
// keyring takes.
TEST_F(QuitTest, QuitEndsWithinABoundedTimeWhileAKeyringCallHangs) {
  shelltest::writeAccount(true, false);
  platform::CredentialStore::allowCallsForTests(0);
  QElapsedTimer took;
  {
    AppDelegate app;
    app.applicationDidFinishLaunching();
    ASSERT_TRUE(app.mainView()->loginView());
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.window()));
    took.start();
    QTest::keyClick(app.window()->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(app.window()->isVisible());
  }
  EXPECT_LT(took.elapsed(), platform::KeyringWorker::kQuitWaitMilliseconds + 1000) << "the quit waited for the keyring";
  platform::CredentialStore::allowCallsForTests(-1);
}

// Before the first snapshot or recording the disk stops answering (a
// frozen file system, a hung share) and the operator opens Pictures and
// the local recordings from the Menu: each page says its folder is being
// read, the Menu answers, and Ctrl+Q quits at once, waiting for neither
// reading.
TEST_F(QuitTest, PicturesAndRecordingsOnADiskThatDoesNotAnswerLeaveTheWindowAndTheQuitFree) {
  QDir(platform::Paths::documentsDir() + "/CAPTURE").removeRecursively();
  QDir(platform::Paths::documentsDir() + "/RECORD").removeRecursively();
  StallingDisk disk;
  QElapsedTimer took;
  {
    AppDelegate app;
    app.applicationDidFinishLaunching();
    platform::NotificationCenter::instance().post(QString::fromLatin1(platform::NotificationCenter::kShowLiveMessage));
    CMSMainView* main = app.mainView();
    DeviceItem* item = main->hub().FindDeviceItem(kQuitDevice);
    ASSERT_TRUE(item && spinUntil([&] { return item->m_bConnected(); }));
    ASSERT_TRUE(QTest::qWaitForWindowActive(app.window()));
    disk.Stall();
    const auto openPage = [&](int tag) {
      QTest::mouseClick(main->operationButton(), Qt::LeftButton);
      QTest::mouseClick(main->menuButton(tag), Qt::LeftButton);
    };

    openPage(CMSMainView::kPicture);
    EXPECT_EQ(disk.MainThreadCalls(), 0) << "the window read the pictures folder";
    auto* album = qobject_cast<SnapshotAlbumView*>(main->currentPage());
    ASSERT_TRUE(album);
    ASSERT_TRUE(spinUntil([&] { return disk.HeldCalls() == 1; }));
    EXPECT_TRUE(album->reading());
    EXPECT_TRUE(album->noPhotoLable()->isVisible());
    EXPECT_EQ(album->noPhotoLable()->stringValue(), GlobalFunctions::GetLocalString("Image_UI_Reading"));

    openPage(CMSMainView::kPlayback);
    auto* playback = qobject_cast<PlaybackView*>(main->currentPage());
    ASSERT_TRUE(playback) << "the Menu did not answer";
    QTest::mouseClick(playback->searchButton(), Qt::LeftButton);
    ASSERT_TRUE(spinUntil([&] { return disk.HeldCalls() == 2; }));
    EXPECT_TRUE(playback->readingLocalFiles());
    EXPECT_TRUE(playback->localReadingLabel()->isVisible());
    EXPECT_EQ(disk.MainThreadCalls(), 0) << "the window read the record folder";

    took.start();
    QTest::keyClick(app.window()->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(app.window()->isVisible());
  }
  EXPECT_LT(took.elapsed(), 3000) << "the quit waited for the disk";
  EXPECT_EQ(disk.HeldCalls(), 2);
  disk.Answer();
  EXPECT_TRUE(playback::FolderReader::WaitForReadings(std::chrono::seconds(10)));
  EXPECT_EQ(disk.HeldTooLong(), 0);
  EXPECT_FALSE(QFileInfo::exists(platform::Paths::documentsDir() + "/CAPTURE")) << "showing the album made a folder";
}

// What the operator clears while the keyring does not answer, before Ctrl+Q:
// the device deleted in the panel, its password emptied in the editor, or
// the account reset from the login view. At the next start, with a keyring
// that answers, none of the old secrets comes back: the entries leave the
// keyring, once, and the device is not logged into with its old password.
// The clears are kept in between in a private file without a secret.
TEST_F(QuitTest, ClearsTheKeyringDidNotTakeBeforeTheQuitAreMadeAtTheNextStart) {
  using platform::CredentialStore;
  const auto selectDevice = [](ServerListView* panel) {
    NSMyOutLineView* tree = panel->m_pServerListTable();
    ASSERT_FALSE(tree->rows().empty());
    const QPoint p = tree->mapFromGlobal(tree->rows()[0].m_pItem->mapToGlobal(QPoint(30, 19)));
    QTest::mouseClick(tree, Qt::LeftButton, {}, p);
  };
  const struct {
    const char* what;
    bool withAccount;
    std::function<void(AppDelegate&)> clear;
    QStringList cleared;
    bool listedAfter;
  } cases[] = {
      {"the device deleted in the panel", false,
       [&](AppDelegate& app) {
         ServerListView* panel = app.mainView()->serverList();
         ASSERT_NO_FATAL_FAILURE(selectDevice(panel));
         panel->m_pDeleteBtn()->click();
         EXPECT_EQ(panel->FindDeviceItem(kQuitDevice), nullptr);
       },
       {kQuitDevice}, false},
      {"its password emptied in the editor", false,
       [&](AppDelegate& app) {
         ServerListView* panel = app.mainView()->serverList();
         ASSERT_NO_FATAL_FAILURE(selectDevice(panel));
         panel->m_pModifyBtn()->click();
         ASSERT_TRUE(panel->myPopover());
         panel->m_pEditPass()->selectAll();
         QTest::keyClick(panel->m_pEditPass(), Qt::Key_Backspace);
         ASSERT_EQ(panel->m_pEditPass()->text(), QString());
         panel->SaveEditResponse();
       },
       {kQuitDevice}, true},
      {"the account reset", true,
       [&](AppDelegate& app) {
         LoginView* login = app.mainView()->loginView();
         ASSERT_TRUE(login);
         login->userNameField()->setStringValue("admin");
         login->passwordField()->setStringValue("nope");
         for (int i = 0; i < 3; ++i) {
           login->loginButton()->click();
           alerts->answer(platform::kAlertDefault);
         }
         EXPECT_EQ(posted, QStringList{QString::fromLatin1(platform::NotificationCenter::kResetAccount)});
       },
       {kQuitDevice, AccountRecord::credentialKey()}, false},
  };
  const QString owedFile = shelltest::prefs("KeyringClearsOwed.plist");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CredentialStore::resetForTests();
    CredentialStore::setBackend(CredentialStore::Backend::MemoryKeyring);
    posted.clear();
    QFile::remove(AccountRecord::path());
    shelltest::writeDeviceList({{"Sim", sim.httpPort(), kQuitDevice}});
    ASSERT_TRUE(CredentialStore::store(kQuitDevice, "secret"));
    if (c.withAccount) {
      ASSERT_NO_FATAL_FAILURE(shelltest::writeAccount(true, false));
    }
    {
      AppDelegate app;
      app.applicationDidFinishLaunching();
      if (!c.withAccount) {
        platform::NotificationCenter::instance().post(QString::fromLatin1(platform::NotificationCenter::kShowLiveMessage));
        DeviceItem* item = app.mainView()->hub().FindDeviceItem(kQuitDevice);
        ASSERT_TRUE(item && spinUntil([&] { return item->m_bConnected(); }));
      }
      ASSERT_TRUE(QTest::qWaitForWindowActive(app.window()));
      ASSERT_TRUE(spinUntil([] { return platform::KeyringWorker::idleForTests(); }));
      CredentialStore::setBackend(CredentialStore::Backend::Silent);
      ASSERT_NO_FATAL_FAILURE(c.clear(app));
      QTest::keyClick(app.window()->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
      EXPECT_FALSE(app.window()->isVisible());
    }
    EXPECT_TRUE(QFile::exists(owedFile)) << "the clears are forgotten at the quit";
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::WriteOther | QFile::ExeOther;
    EXPECT_FALSE(QFile::permissions(owedFile) & others);
    QFile kept(owedFile);
    const QByteArray held = kept.open(QIODevice::ReadOnly) ? kept.readAll() : QByteArray();
    EXPECT_FALSE(held.contains("secret") || held.contains(">pw<")) << "a secret on disk";
    for (const QString& key : c.cleared) EXPECT_TRUE(held.contains(key.toUtf8())) << key.toStdString();

    // The next start: the process's memory is gone, the keyring holds what
    // it held, and now answers.
    CredentialStore::restartForTests();
    CredentialStore::setBackend(CredentialStore::Backend::MemoryKeyring);
    platform::KeyringWorker::setRetryIntervalForTests(20);
    LogCapture log;
    {
      AppDelegate app;
      app.applicationDidFinishLaunching();
      platform::NotificationCenter::instance().post(QString::fromLatin1(platform::NotificationCenter::kShowLiveMessage));
      DeviceItem* item = app.mainView()->hub().FindDeviceItem(kQuitDevice);
      EXPECT_EQ(item != nullptr, c.listedAfter);
      if (item) {
        ASSERT_TRUE(spinUntil([&] { return item->passwordState() != DeviceItem::PasswordState::Reading; }));
        EXPECT_EQ(item->m_strDeviceUserPassword(), QString()) << "logged into with the old password";
      }
      ASSERT_TRUE(spinUntil([&] { return !QFile::exists(owedFile) && !CredentialStore::hasUnsaved(); }));
      for (const QString& key : c.cleared) EXPECT_EQ(CredentialStore::read(key), std::nullopt) << key.toStdString();
      EXPECT_FALSE(QFile::exists(owedFile));
      EXPECT_EQ(log.lines().filter("earlier run").size(), 1) << log.lines().join('\n').toStdString();
      if (item) {
        EXPECT_FALSE(item->m_bConnected());
      }
      QTest::keyClick(app.window()->windowHandle(), Qt::Key_Q, Qt::ControlModifier);
    }
    platform::KeyringWorker::setRetryIntervalForTests(-1);
    ASSERT_TRUE(spinUntil([] { return platform::KeyringWorker::idleForTests(); }));
  }
}

}  // namespace
