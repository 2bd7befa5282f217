// The playback page on the offscreen platform, against a main view that
// records what the page asks of the devices.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>

#include "ClipsFinished.h"
#include "MediaFixtures.h"
#include "PlaybackFakes.h"
#include "ScopedTimeZone.h"
#include "TestEnvironment.h"
#include "ProcessStateGuard.h"
#include "StallingDisk.h"
#include "devices/DeviceItem.h"
#include "platform/AlertService.h"
#include "platform/Localizable.h"
#include "platform/Paths.h"
#include "platform/RecordingAlertPresenter.h"
#include "platform/TextFormat.h"
#include "playback/LocalPlayback_UI.h"
#include "playback/PlaybackResultTable.h"
#include "playback/PlaybackView.h"
#include "playback/RemotePlayback_UI.h"
#include "tile/ClipWriterThread.h"
#include "tile/FinishingWriters.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSLable.h"
#include "ui/BaseNSSchedule.h"
#include "ui/BaseNSSlider.h"
#include "ui/BaseNSTabBar.h"
#include "ui/BaseSkinEdgeView.h"
#include "ui/BaseUITabBarItem.h"

namespace {

// Midnight at the start of the day the tests pick, so expected times read as offsets from it:
// 10:30:00 is kDay + 37800 = 1709634600, and the day's last second is kDay + 86399. A test that
// picks a time and compares seconds needs the zone pinned to UTC0, or the two no longer agree.
constexpr int64_t kDay = 1709596800;  // 2024-03-05 00:00 UTC
// The same id stands as a literal in the expected call lines and in the RECORD/12345 folder paths,
// so it can't be changed here alone.
const QString kUuid = QStringLiteral("12345");

// Drives the page as a user would, through its tab bar, channel boxes and search, and judges it
// from outside: what it asks of a device is read from main.calls, what it tells the user from
// Alerts(). A test calls SetupDevice first, since the tab bar, panes, boxes and tables belong to a
// device's layout, and switches tabs before it checks boxes or searches.
class PlaybackPage : public ::testing::Test {
 protected:
  void SetUp() override {
    // A device that is not connected keeps the page on the local files, so every test on a device
    // tab depends on this.
    device.setM_bConnected(true);
    main.devices = {&device};
    page = std::make_unique<PlaybackView>(platform::Rect{0, 0, 1200, 800}, main);
    page->show();
  }
  void TearDown() override {
    // A test may have destroyed the page already, hence the check. A test may also have released
    // it itself, so the release has to bear a second call.
    if (page) page->releaseAllResource();
    page.reset();
  }

  // Server type 6 with main.nvr unset is the combination that gets all four tabs; the other types
  // tried below get the local tab alone.
  void SetupDevice(int channels = 4, int serverType = 6) { page->SetupDeviceUI(kUuid, channels, serverType); }
  // A click on the tab: the bar selects it and tells the page.
  void Tab(int tag) { page->m_pBottomTabBar()->didSelectItem(page->m_pBottomTabBar()->getItem(tag)); }
  // Needs a layout with a tab bar: after a setup with an empty uuid the bar is null.
  int SelectedTab() { return page->m_pBottomTabBar()->selectedItem()->tag(); }
  // The search, and the record folder's reading to its end.
  void Search() {
    page->SearchResponse();
    // A failed assertion leaves only this helper and the calling test goes on. Where no folder is
    // being read the condition holds at once, so device searches can use the helper too.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !page->readingLocalFiles(); }, 20000));
  }
  void Check(const QSet<int>& channels) {
    // Writes every box, so channels left out of the set are unchecked and not merely left alone.
    // main.channelCount must match the count given to SetupDevice, or boxes are missed or asked
    // for that do not exist.
    for (int c = 0; c < main.channelCount; ++c) page->channelBox(c)->SetCheckState(channels.contains(c));
  }
  // The alerts shown since the last call, each answered in turn.
  QStringList Alerts() {
    QStringList texts;
    // Collects before it answers and then looks again, because answering one alert can bring up
    // the next. It ends only when nothing is showing, so no alert is left over for the next call.
    for (;;) {
      for (; seenAlerts < alerts->shown().size(); ++seenAlerts) texts << alerts->shown()[seenAlerts].message;
      if (!alerts->isShowing()) return texts;
      alerts->answer(1);
    }
  }
  static QString Text(const char* key) { return platform::Localizable::text(key); }
  // QList::last() must not be called on an empty list; with no call recorded the comparison fails
  // on an empty string instead.
  QString LastCall() { return main.calls.isEmpty() ? QString() : main.calls.last(); }

  // Stands before the other members because alerts is initialised from it, and members are built
  // in the order of declaration. The real clock is kept since these tests wait in real time.
  ProcessStateGuard state{{.root = "playback-page", .manualClock = false}};
  PlaybackMainView main;
  DeviceItem device{kUuid};
  std::unique_ptr<PlaybackView> page;
  platform::RecordingAlertPresenter* alerts = state.alerts();
  // Index of the first alert not yet returned. It lives in the fixture so that a second Alerts()
  // in one test reports only what came after the first.
  qsizetype seenAlerts = 0;
};

TEST_F(PlaybackPage, OnlyARecorderThatIsNoNvrGetsTheDeviceTabs) {
  struct Case {
    int serverType;
    bool nvr;
    int tabs;
  };
  for (const Case& c : {Case{6, false, 4}, Case{6, true, 1}, Case{5, false, 1}, Case{7, false, 1}, Case{4, false, 1}}) {
    SCOPED_TRACE(c.serverType);
    // Set before the setup, which builds the tabs. The same page is set up again for each case, so
    // the loop also shows that a new layout replaces the old tabs and starts on the local files.
    main.nvr = c.nvr;
    SetupDevice(4, c.serverType);
    EXPECT_EQ(page->m_pBottomTabBar()->items().size(), c.tabs);
    EXPECT_EQ(SelectedTab(), PlaybackView::kTabLocalFile);
  }
  // An empty uuid takes away the tab bar and the conditions but leaves the background view
  // standing.
  page->SetupDeviceUI(QString(), 0, 0);
  EXPECT_EQ(page->m_pBottomTabBar(), nullptr);
  EXPECT_EQ(page->conditionView(), nullptr);
  EXPECT_NE(page->m_pDeviceUIBGView(), nullptr);
}

TEST_F(PlaybackPage, ADeviceSearchCarriesTheRangeTheAllowedChannelsAndTheType) {
  testenv::ScopedTimeZone zone("UTC0");
  SetupDevice();
  Tab(PlaybackView::kTabEvent);
  page->setPickedDate(2024, 3, 5);
  page->setPickedTime(10, 30, 0);
  Check({0, 2});
  Search();
  // The mask is sent in hex with one bit per channel: channels 0 and 2 give 1 + 4 = 5. The range
  // runs from the picked time to the last second of the picked day, and the event tab searches
  // with type 2.
  EXPECT_EQ(LastCall(), QStringLiteral("search 12345 5 %1 %2 2 15").arg(kDay + 37800).arg(kDay + 86399));
  EXPECT_TRUE(page->m_pDeviceUIBGView()->IsProgressShowing());

  Check({});
  Tab(PlaybackView::kTabRemoteFile);
  Search();
  // With no channel checked the search is still sent, with mask 0. The picked date and time
  // outlive the change of tab; only the type becomes 3.
  EXPECT_EQ(LastCall(), QStringLiteral("search 12345 0 %1 %2 3 15").arg(kDay + 37800).arg(kDay + 86399));

  // Channel 39 is bit 39, 0x8000000000, which a 32-bit shift would lose. The count is raised in
  // the main view as well, so that Check reaches box 39.
  main.channelCount = 48;
  SetupDevice(48);
  Tab(PlaybackView::kTabTime);
  Check({39});
  Search();
  EXPECT_TRUE(LastCall().startsWith("search 12345 8000000000 ")) << LastCall().toStdString();
}

TEST_F(PlaybackPage, WithoutThePlaybackRightTheDeviceTabsDisableEveryChannel) {
  // 0xFFFF with bit 3 cleared; this one bit takes the device tabs' channels away, while the local
  // files stay open to the user.
  main.authority = 0xFFF7;
  SetupDevice();
  Tab(PlaybackView::kTabEvent);
  for (int c = 0; c < 4; ++c) {
    EXPECT_FALSE(page->channelBox(c)->GetCheckState());
    EXPECT_FALSE(page->channelBox(c)->isCheckEnabled());
  }
  page->channelBox(1)->SetCheckState(true);  // whatever the box shows, the search leaves it out
  Search();
  EXPECT_TRUE(LastCall().startsWith("search 12345 0 "));
  Tab(PlaybackView::kTabLocalFile);
  for (int c = 0; c < 4; ++c) EXPECT_TRUE(page->channelBox(c)->isCheckEnabled());

  main.authority = 0xFFFF;
  // With the general right back, the mask decides channel by channel: 0x2 leaves channel 1 alone.
  // Its box is checked without a click, so the search carries mask 2.
  main.playbackMask = 0x2;
  SetupDevice();
  Tab(PlaybackView::kTabTime);
  EXPECT_TRUE(page->channelBox(1)->isCheckEnabled());
  EXPECT_TRUE(page->channelBox(1)->GetCheckState());
  EXPECT_FALSE(page->channelBox(0)->isCheckEnabled());
  Search();
  EXPECT_TRUE(LastCall().startsWith("search 12345 2 "));
}

TEST_F(PlaybackPage, ADeviceTabOfADeviceOffLineStaysOnTheLocalFiles) {
  SetupDevice();
  // Taken off line after the setup, so the device tabs exist and can be clicked; the click is then
  // turned back with an alert.
  device.setM_bConnected(false);
  Tab(PlaybackView::kTabTime);
  EXPECT_EQ(SelectedTab(), PlaybackView::kTabLocalFile);
  EXPECT_TRUE(page->pane(1)->isVisible());
  EXPECT_FALSE(page->pane(2)->isVisible());
  EXPECT_EQ(Alerts(), QStringList{Text("Device_State_Offline")});

  main.devices.clear();  // a device the main view does not know
  Tab(PlaybackView::kTabEvent);
  EXPECT_TRUE(page->pane(1)->isVisible());
  // An unknown device is turned back silently, unlike one known to be off line.
  EXPECT_TRUE(Alerts().isEmpty());
}

// The hour marks of the time pane's ruler stand where the day bars have
// their hours, and the ruler's last hours end with the bars, inside the pane.
TEST_F(PlaybackPage, TheTimeRulerLinesUpWithTheDayBars) {
  for (int channels : {4, 16}) {
    SetupDevice(channels);
    Tab(PlaybackView::kTabTime);
    QWidget* pane = page->pane(2);
    ASSERT_TRUE(pane);
    BaseNSSchedule* bar = page->dayBar(0);
    ASSERT_TRUE(bar);
    const QRect barRect(bar->mapTo(pane, QPoint(0, 0)), bar->size());
    const QStringList hours = {"00:00", "04:00", "08:00", "12:00", "16:00", "20:00"};
    QList<QRect> labels;
    // Labels are looked up by text, hour by hour, so labels[k] belongs to hours[k] whatever order
    // the children come in. Their positions are mapped to the pane because label and bar may have
    // different parents.
    for (const QString& hour : hours) {
      for (BaseNSLable* label : pane->findChildren<BaseNSLable*>()) {
        if (label->stringValue() == hour) labels.append(QRect(label->mapTo(pane, QPoint(0, 0)), label->size()));
      }
    }
    ASSERT_EQ(labels.size(), 6) << channels;
    for (int k = 0; k < 6; ++k) {
      // The mark's line ends a point before its label.
      const double mark = labels[k].x() - 2.0;
      // The marks are four hours apart, so mark k stands at k sixths of the bar: 12:00 is k = 3,
      // half its width.
      const double hour = barRect.x() + k * barRect.width() / 6.0;
      EXPECT_NEAR(mark, hour, 1.5) << channels << " channels, " << hours[k].toStdString();
    }
    // The last label is as wide as its four hours, so its right edge is the ruler's 24:00 and has
    // to meet the end of the bar.
    EXPECT_NEAR(labels[5].x() + labels[5].width(), barRect.x() + barRect.width(), 3.0) << channels;
    EXPECT_LE(labels[5].x() + labels[5].width(), pane->width()) << channels;
  }
}

TEST_F(PlaybackPage, TimeRecordsMarkTheirCutSpansOnTheChannelsBar) {
  testenv::ScopedTimeZone zone("UTC0");
  SetupDevice();
  Tab(PlaybackView::kTabTime);
  page->setPickedDate(2024, 3, 5);
  page->setPickedTime(9, 0, 0);
  Search();
  ASSERT_TRUE(page->m_pDeviceUIBGView()->IsProgressShowing());
  // The record runs from 08:00 to 09:30 but the search starts at 09:00, so only minutes 540 to 569
  // are marked; the end minute, 570, is left out. The progress goes with this first record,
  // although its flag is false.
  page->SearchTimeResult(0, kDay + 8 * 3600, kDay + 9 * 3600 + 1800, false);
  EXPECT_FALSE(page->m_pDeviceUIBGView()->IsProgressShowing());
  BaseNSSchedule* bar = page->dayBar(0);
  EXPECT_FALSE(bar->GetSchedule(539 * 60));
  EXPECT_TRUE(bar->GetSchedule(540 * 60));
  EXPECT_TRUE(bar->GetSchedule(569 * 60));
  EXPECT_FALSE(bar->GetSchedule(570 * 60));

  // Runs to 02:00 of the next day and is cut at the search's end, second 86399. That second lies
  // in minute 1439, which as the end minute stays unmarked, so 1438 is the last one set.
  page->SearchTimeResult(1, kDay + 23 * 3600, kDay + 86400 + 7200, true);
  EXPECT_TRUE(page->dayBar(1)->GetSchedule(1438 * 60));
  EXPECT_FALSE(page->dayBar(1)->GetSchedule(1439 * 60));
  // Bad records: a channel without a bar, end before start, 0 and all ones.
  page->SearchTimeResult(9, kDay + 36000, kDay + 37000, false);
  page->SearchTimeResult(-1, kDay + 36000, kDay + 37000, false);
  page->SearchTimeResult(2, kDay + 40000, kDay + 39000, false);
  // Not dropped like the others but cut to the search: the bar is marked from 09:00 to minute
  // 1438.
  page->SearchTimeResult(3, 0, 0xFFFFFFFF, true);
  EXPECT_FALSE(page->dayBar(2)->GetSchedule(39500));
  EXPECT_TRUE(page->dayBar(3)->GetSchedule(9 * 3600));
  EXPECT_TRUE(page->dayBar(3)->GetSchedule(1438 * 60));

  Tab(PlaybackView::kTabTime);  // showing the tab again clears the bars
  EXPECT_FALSE(page->dayBar(0)->GetSchedule(540 * 60));
}

TEST_F(PlaybackPage, EventAndFileResultsFillTheirTablesOncePerReply) {
  testenv::ScopedTimeZone zone("UTC0");
  SetupDevice();
  Tab(PlaybackView::kTabEvent);
  Search();
  // Taken after the search, so that only the reload caused by the results is counted.
  const int reloads = page->eventTable()->reloadCount();
  page->SearchEventResult(0, kDay + 100, kDay + 200, 0x6, false);
  page->SearchEventResult(1, kDay + 300, kDay + 400, 0x8, false);
  EXPECT_EQ(page->eventTable()->reloadCount(), reloads);
  // The true flag ends the reply and brings the one reload for all three rows. A channel beyond
  // the device's four, an end before the start and a type of 0 still make a row here, with an
  // empty type text, where the day bars would mark nothing.
  page->SearchEventResult(7, kDay + 500, kDay + 400, 0, true);
  EXPECT_EQ(page->eventTable()->reloadCount(), reloads + 1);
  EXPECT_FALSE(page->m_pDeviceUIBGView()->IsProgressShowing());
  ASSERT_EQ(page->eventTable()->model()->rowCount(), 3);
  // Channels are counted from 0 in the results and from 1 in the table.
  EXPECT_EQ(page->eventTable()->cellText(0, 0), "1");
  EXPECT_EQ(page->eventTable()->cellText(0, 1), "2024-03-05 00:01:40");
  EXPECT_EQ(page->eventTable()->cellText(0, 3), Text("Playback_Event_Type_Schedule"));
  EXPECT_EQ(page->eventTable()->cellText(2, 3), "");

  Tab(PlaybackView::kTabRemoteFile);
  // The cast keeps the two top bits in a signed int, so the type arrives negative and must still
  // be read as bits.
  page->SearchFileResult(2, kDay, kDay + 60, static_cast<int>(0xC0000000u), true);
  EXPECT_EQ(page->remoteFileTable()->cellText(0, 0), "3");
  EXPECT_EQ(page->remoteFileTable()->cellText(0, 3), Text("Playback_RF_Type_Lock"));

  page->SearchNoDataResult();
  // The two codes together add a single alert to the one for no data.
  page->OnQuertyLastError(1003);
  page->OnQuertyLastError(1002);
  EXPECT_EQ(Alerts(), (QStringList{Text("Playback_Search_NoData"), Text("Playback_Device_Ability")}));
}

TEST_F(PlaybackPage, AnEventRowOpensTheRemotePanelAndItsCloseBringsThePaneBack) {
  SetupDevice();
  Tab(PlaybackView::kTabEvent);
  page->SearchEventResult(2, 1709632800, 1709634600, 1, true);
  main.calls.clear();
  page->eventTable()->selectRow(0);
  RemotePlayback_UI* panel = page->m_pRemotePlayer();
  ASSERT_NE(panel, nullptr);
  // Channel 2 is sent as the mask 1 << 2 = 4, and the last error is asked for right after the play
  // request. The record's 1800 seconds become the slider's range below.
  EXPECT_EQ(main.calls, (QStringList{"play 12345 4 1709632800 1709634600", "lasterror 12345"}));
  EXPECT_EQ(page->m_viewID(), 3);
  EXPECT_FALSE(page->pane(3)->isVisible());
  // The selection is cleared on opening; otherwise selecting the same row again would be no change
  // and would not reopen the panel.
  EXPECT_EQ(page->eventTable()->selectedRow(), -1);
  EXPECT_EQ(panel->slider()->slider()->maximum(), 1800);

  main.calls.clear();
  // The page gives the panel up during this call, so the pointer is not used after it.
  panel->CloseResponse_PlayBack();
  EXPECT_EQ(main.calls, QStringList{"stopplay 12345"});
  EXPECT_EQ(page->m_pRemotePlayer(), nullptr);
  EXPECT_TRUE(page->pane(3)->isVisible());

  page->eventTable()->selectRow(0);  // the same row opens it again
  EXPECT_NE(page->m_pRemotePlayer(), nullptr);
}

TEST_F(PlaybackPage, ATimeRowPlaysTheSearchRangeAndADevicePickStopsItOnItsDevice) {
  testenv::ScopedTimeZone zone("UTC0");
  SetupDevice();
  Tab(PlaybackView::kTabTime);
  page->setPickedDate(2024, 3, 5);
  page->setPickedTime(10, 30, 0);
  main.calls.clear();
  // Plays from the picked time to the end of the day, with no search or record needed first;
  // channel 3 gives the mask 8.
  page->PlayRemoteTime(3);
  EXPECT_EQ(main.calls, (QStringList{QStringLiteral("play 12345 8 %1 %2").arg(kDay + 37800).arg(kDay + 86399),
                                     "lasterror 12345"}));
  EXPECT_EQ(page->m_viewID(), 2);
  page->PlayBackIndexFeedback(6);
  EXPECT_EQ(LastCall(), "index 12345 6");

  DeviceItem other{"777"};
  main.devices.push_back(&other);
  main.calls.clear();
  page->SetupDeviceUI("777", 4, 6);
  // The stop has to go to the device that is playing, not to the one just picked.
  EXPECT_EQ(main.calls, QStringList{"stopplay 12345"});
  EXPECT_EQ(page->m_pRemotePlayer(), nullptr);
  // The second device is a local of this test and dies before TearDown, so the main view must not
  // keep its pointer.
  main.devices.pop_back();
}

// Makes a file that can be listed but not played: the list goes by folder and name, not by
// content.
void touch(const QString& path) {
  QDir().mkpath(QFileInfo(path).path());
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("not a clip");
}

TEST_F(PlaybackPage, TheLocalSearchListsTheRangesClipsAndADeleteRemovesFileAndRow) {
  testenv::ScopedTimeZone zone("UTC0");
  const QString root = platform::Paths::documentsDir() + "/RECORD/12345/";
  // The first name is exactly the picked start and is listed; 1709634599 is one second early and
  // is not. The longer ending .mp4.txt is accepted, so 1709640000 counts, while 12 falls outside
  // the day and abc is no time. Folder 1 is a channel left unchecked.
  for (const char* name : {"0/1709634600.mp4", "0/1709640000.mp4.txt", "0/1709634599.mp4", "0/abc.mp4",
                           "0/12.mp4.txt", "2/1709650000.mp4", "1/1709650001.mp4"}) {
    touch(root + QLatin1String(name));
  }
  SetupDevice();
  page->setPickedDate(2024, 3, 5);
  page->setPickedTime(10, 30, 0);
  Check({0, 2});
  Search();
  QSet<QString> starts;
  for (const auto& item : page->m_pLFileArray()) starts << QString::number(item.m_lStartTime());
  EXPECT_EQ(starts, (QSet<QString>{"1709634600", "1709640000", "1709650000"}));
  EXPECT_TRUE(Alerts().isEmpty());

  // Opening a row: the panel finds no video in the file but stays; delete
  // removes it.
  int row = -1;
  // Looked up by start time, since the order of the rows is not part of what this test promises.
  for (int r = 0; r < page->m_pLFileArray().size(); ++r)
    if (page->m_pLFileArray()[r].m_lStartTime() == 1709650000) row = r;
  ASSERT_GE(row, 0);
  page->localTable()->selectRow(row);
  LocalPlayback_UI* panel = page->localPlayer();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(page->m_viewID(), 1);
  EXPECT_FALSE(page->pane(1)->isVisible());
  // Response 3 is the delete button. File, row and panel all go in this one call, so panel is not
  // used afterwards.
  panel->LocalFileResponse(3);
  EXPECT_FALSE(QFile::exists(root + "2/1709650000.mp4"));
  EXPECT_EQ(page->m_pLFileArray().size(), 2);
  EXPECT_EQ(page->localPlayer(), nullptr);
  EXPECT_TRUE(page->pane(1)->isVisible());
  EXPECT_EQ(page->localTable()->selectedRow(), -1);

  Check({});
  Search();
  // Files are still there, but with no channel checked none is looked for, and the user is told
  // that nothing was found.
  EXPECT_EQ(Alerts(), QStringList{Text("Playback_Search_NoData")});
}

TEST_F(PlaybackPage, TheReleaseClosesAnOpenLocalPanel) {
  touch(platform::Paths::documentsDir() + "/RECORD/12345/0/1709634600.mp4");
  SetupDevice();
  page->setPickedDate(2024, 3, 5);
  page->setPickedTime(0, 0, 0);
  // No box is set first: the clip of channel 0 is found because the setup leaves that channel
  // checked on the local tab.
  Search();
  ASSERT_EQ(page->m_pLFileArray().size(), 1);
  page->localTable()->selectRow(0);
  ASSERT_NE(page->localPlayer(), nullptr);
  page->releaseAllResource();
  EXPECT_EQ(page->localPlayer(), nullptr);
  EXPECT_TRUE(page->m_pLFileArray().isEmpty());
}

TEST_F(PlaybackPage, TablesOfAnOldFrameReadNothingOnceThePageIsGone) {
  touch(platform::Paths::documentsDir() + "/RECORD/12345/0/1709634600.mp4");
  SetupDevice();
  // A QPointer turns null when the table is deleted, which lets the test tell a table still
  // waiting for deletion from one that is gone.
  QPointer<PlaybackResultTable> old = page->localTable();
  SetupDevice();  // the old frame goes later, its layout still to come
  page->setPickedDate(2024, 3, 5);
  page->setPickedTime(0, 0, 0);
  // Search() would not do here: QTest::qWaitFor also carries out deferred deletions, and the old
  // table has to survive until the page is gone.
  page->SearchResponse();
  // The folder's answer comes through the event loop, which deletes nothing
  // deferred when it is not running.
  QElapsedTimer waited;
  waited.start();
  while (page->readingLocalFiles() && waited.elapsed() < 20000)
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  ASSERT_EQ(page->m_pLFileArray().size(), 1);
  ASSERT_TRUE(old);
  // The new layout lists one clip, yet the old table must report no rows, or its late layout would
  // ask for cells from data that is no longer its own.
  EXPECT_EQ(old->model()->rowCount(), 0);
  page.reset();
  ASSERT_TRUE(old);
  EXPECT_EQ(old->model()->rowCount(), 0);  // what its pending layout asks
  // Here the deferred deletion is wanted, and qWaitFor carries it out.
  EXPECT_TRUE(QTest::qWaitFor([&] { return !old; }));
}

// The record folder does not answer (a hung share): the search button
// leaves the window free, the local pane says the folder is being read, and
// a search asked again meanwhile replaces it; the late answer of the first
// is dropped.
TEST_F(PlaybackPage, TheRecordFolderIsReadOffTheWindowAndALaterSearchReplacesTheReading) {
  testenv::ScopedTimeZone zone("UTC0");
  touch(platform::Paths::documentsDir() + "/RECORD/12345/0/1709634600.mp4");
  SetupDevice();
  page->setPickedDate(2024, 3, 5);
  page->setPickedTime(0, 0, 0);
  StallingDisk disk;
  // Stalled only after the clip was created, so that the setup's own file access is not held.
  disk.Stall();
  QTest::mouseClick(page->searchButton(), Qt::LeftButton);
  EXPECT_EQ(disk.MainThreadCalls(), 0) << "the window read the record folder";
  // Waits until the reading is really stuck in the disk; the checks that follow would otherwise
  // prove nothing about a folder that does not answer.
  ASSERT_TRUE(QTest::qWaitFor([&] { return disk.HeldCalls() == 1; }, 10000));
  EXPECT_TRUE(page->readingLocalFiles());
  ASSERT_NE(page->localReadingLabel(), nullptr);
  EXPECT_TRUE(page->localReadingLabel()->isVisible());
  EXPECT_EQ(page->localReadingLabel()->stringValue(), Text("Playback_LF_Reading"));
  EXPECT_TRUE(Alerts().isEmpty()) << "no answer yet is no recording found";

  // With no channel checked the second search can finish while the disk is still stalled, so an
  // end of the reading here means that the first one was replaced and not waited for.
  Check({});
  QTest::mouseClick(page->searchButton(), Qt::LeftButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return !page->readingLocalFiles(); }, 10000));
  EXPECT_FALSE(page->localReadingLabel()->isVisible());
  EXPECT_EQ(Alerts(), QStringList{Text("Playback_Search_NoData")});
  disk.Answer();
  ASSERT_TRUE(playback::FolderReader::WaitForReadings(std::chrono::seconds(10)));
  // The reading thread is done, but its answer may still be queued for the window. Without this
  // turn of the event loop the list could be empty only because the answer had not arrived.
  QTest::qWait(20);
  EXPECT_TRUE(page->m_pLFileArray().isEmpty()) << "the replaced reading's answer was shown";
  EXPECT_EQ(disk.MainThreadCalls(), 0);

  Check({0});
  Search();
  EXPECT_EQ(page->m_pLFileArray().size(), 1);
}

// A recording stopped on a stalled disk leaves its clip to be finished: the
// list shows it as still being written, its panel says so instead of a
// black picture, and once the clip is whole the row says so and the panel
// plays it.
TEST_F(PlaybackPage, AClipStillBeingFinishedShowsSoAndPlaysOnceItIsWhole) {
  MEDIA_REQUIRE_TOOL("ffmpeg");
  testenv::ScopedTimeZone zone("UTC0");
  const mediatest::StreamShape& shape = mediatest::Streams().back();
  const auto units =
      mediatest::AccessUnits(mediatest::SplitNalUnits(mediatest::ReadFile(mediatest::StreamPath(shape))));
  ASSERT_GT(units.size(), 10u);
  const QString folder = platform::Paths::documentsDir() + "/RECORD/12345/0/";
  const QString clip = folder + "1709634600.mp4";
  auto writer = std::make_unique<tile::ClipWriterThread>();
  writer->Open(clip, shape.width, shape.height);
  StallingDisk disk("clip writer");  // the folder readings pass
  for (size_t i = 0; i < units.size(); ++i) {
    if (i == units.size() / 2) {
      // The first half has to be on disk before the stall, so that the clip is caught half written
      // and not at a point that changes from run to run.
      ASSERT_TRUE(writer->WaitUntilWritten(std::chrono::steady_clock::now() + std::chrono::seconds(10)));
      disk.Stall();
    }
    mediatest::Bytes bytes;
    // An access unit is one picture split into several NAL units; they are joined again because
    // the writer takes one frame per picture.
    for (const mediatest::Bytes& unit : units[i]) bytes.insert(bytes.end(), unit.begin(), unit.end());
    // NAL type 5 is an H.264 IDR slice, so a picture holding one is a key frame.
    const bool key =
        std::any_of(units[i].begin(), units[i].end(), [](const auto& u) { return mediatest::NalType(u) == 5; });
    writer->Frame(device::CFrame::init(bytes.data(), int(bytes.size()), 0, key, 1'000'000 + int64_t(i) * 40'000, 1, 0));
  }
  writer->End();
  // Ownership moves on, as it does when a recording stops, and the writer finishes in the
  // background. The wait below makes sure it is held by the disk before the page looks at the
  // clip.
  tile::FinishingWriters::Adopt(std::move(writer));
  ASSERT_TRUE(QTest::qWaitFor([&] { return disk.HeldCalls() > 0; }, 10000));

  SetupDevice();
  page->setPickedDate(2024, 3, 5);
  page->setPickedTime(0, 0, 0);
  Check({0});
  Search();
  ASSERT_EQ(page->m_pLFileArray().size(), 1);
  const QString finishing = platform::TextFormat::fill(Text("Playback_LF_Finishing"), {"2024-03-05 10:30:00"});
  EXPECT_EQ(page->localTable()->cellText(0, 1), finishing);
  page->localTable()->selectRow(0);
  LocalPlayback_UI* panel = page->localPlayer();
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->finishingLabel(), nullptr);
  EXPECT_TRUE(panel->finishingLabel()->isVisible());
  EXPECT_EQ(panel->finishingLabel()->stringValue(), Text("LocalPlayback_UI_Finishing"));
  EXPECT_FALSE(panel->isTimerRunning()) << "a clip without its index was read";
  // Long enough for the panel to look at the clip again while it is unfinished, and it must keep
  // waiting.
  QTest::qWait(2 * LocalPlayback_UI::kFinishingLookMs);
  EXPECT_TRUE(panel->finishingLabel()->isVisible());

  disk.Answer();
  ASSERT_TRUE(ClipsFinished());
  // A short clip may have played out before the condition is checked, so a finished playback
  // counts as started too.
  ASSERT_TRUE(QTest::qWaitFor([&] { return panel->isTimerRunning() || panel->playedOut(); }, 10000));
  EXPECT_FALSE(panel->finishingLabel()->isVisible());
  // Every picture counts, including the half handed over after the disk had stalled.
  EXPECT_EQ(panel->m_iTotalFrameCount(), uint32_t(units.size()));
  ASSERT_TRUE(QTest::qWaitFor([&] { return page->localTable()->cellText(0, 1) == "2024-03-05 10:30:00"; }, 10000));
  EXPECT_EQ(page->localTable()->selectedRow(), 0) << "the open recording's row stays selected";
}

}  // namespace
