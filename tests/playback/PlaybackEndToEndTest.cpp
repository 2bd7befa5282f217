// The playback page end to end: the hub connects to simulated ROV3
// recorders over loopback; the page's searches, plays, seeks and stops are
// read at the recorder, its replies fill the page, and a local clip made by
// the MP4 writer is found and played.
#include <QDir>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

#include "EngineProbe.h"
#include "HubFakes.h"
#include "LinkTestSupport.h"
#include "MediaFixtures.h"
#include "SimBytes.h"
#include "SimPackets.h"
#include "SimRov3Playback.h"
#include "SimRov3Recorder.h"
#include "ScopedTimeZone.h"
#include "TestEnvironment.h"
#include "ProcessStateGuard.h"
#include "device/LinkTimings.h"
#include "devices/DeviceEditor.h"
#include "devices/DeviceHub.h"
#include "devices/DeviceItem.h"
#include "devices/DeviceList.h"
#include "devices/DeviceListFile.h"
#include "devices/HubTimings.h"
#include "platform/AlertService.h"
#include "platform/CredentialStore.h"
#include "platform/Localizable.h"
#include "platform/LocalSettings.h"
#include "platform/ManualScheduler.h"
#include "platform/Paths.h"
#include "platform/RecordingAlertPresenter.h"
#include "playback/LocalPlayback_UI.h"
#include "playback/PlaybackResultTable.h"
#include "playback/PlaybackView.h"
#include "playback/RemotePlayback_UI.h"
#include "tile/PictureView.h"
#include "tile/Player_UI.h"
#include "ui/BaseNSCheckBox.h"
#include "ui/BaseNSSchedule.h"
#include "ui/BaseNSSlider.h"
#include "ui/BaseNSTabBar.h"
#include "ui/BaseUITabBarItem.h"
#include "ui/GlobalFunctions.h"

using linktest::spinFor;
using linktest::spinUntil;
using sim::SimBytes;
using sim::SimPackets;
using Record = sim::SimRov3Playback::Record;

namespace {

constexpr int64_t kDay = 1709596800;  // 2024-03-05 00:00 UTC
// 36000 seconds are ten hours, so this is 10:00 UTC on the same day.
constexpr int64_t kTen = kDay + 36000;

// Drives a real page and hub against two simulated recorders. What the page sends is read from the
// packets the recorders logged, what it receives is read from its tables, bars and panels, and its
// alerts go to a recording presenter. Retries and timers follow the manual clock, while network
// traffic needs the event loop to run, so a test may have to advance the one and spin the other.
class PlaybackEndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString clipPath = sim::SimClip::generate(testenv::scratchDir("playback-e2e-clip"), 50, 160, 96);
    ASSERT_FALSE(clipPath.isEmpty()) << "ffmpeg could not make the test clip";
    // Both recorders stream the same clip, which is loaded before they start to accept
    // connections.
    for (sim::SimRov3Recorder* s : {&sim, &other}) {
      s->setClip(sim::SimClip::load(clipPath));
      s->playback().config().tickMs = 40;  // as fast as the frames' time stamps run
      ASSERT_TRUE(s->start());
    }
    editor.setDelegate(&hub);
    hub.setDevicePanel(&panel);
    hub.setPageShell(&shell);
    page = std::make_unique<PlaybackView>(platform::Rect{0, 0, 1200, 800}, hub);
    hub.setPlaybackPage(page.get());
    page->show();
  }
  void TearDown() override {
    // The hub forgets the page first, so that closing the connections below is not reported to a
    // page that is gone. GoogleTest runs TearDown even after SetUp stopped at a failed assertion,
    // hence the check for a page that was not made.
    hub.setPlaybackPage(nullptr);
    if (page) page->releaseAllResource();
    page.reset();
    hub.DestroyAllConnect();
    linktest::flushDeferredDeletes();
  }

  // Adds the recorder to the device list under that name and runs the event loop until it is
  // logged in. The result is null when the editor added nothing, and the && keeps the wait from
  // dereferencing it then.
  DeviceItem* Online(sim::SimRov3Recorder& recorder, const QString& name) {
    editor.OpenForAdd();
    const auto r =
        editor.SaveEditResponse({name, "127.0.0.1", QString::number(recorder.httpPort()), "admin", "secret"});
    EXPECT_EQ(r.outcome, DeviceEditor::Outcome::Saved);
    EXPECT_TRUE(r.added && spinUntil([&] { return r.added->m_bConnected(); }));
    return r.added;
  }
  // The page is told of four channels, the number Check() goes through.
  void Show(DeviceItem* item) {
    page->SetupDeviceUI(item->m_strDeviceUUID(), 4, 6);
  }
  // A click on the tab: the bar selects it and tells the page.
  void Tab(int tag) { page->m_pBottomTabBar()->didSelectItem(page->m_pBottomTabBar()->getItem(tag)); }
  // Sets each of the four boxes, so ticks left by an earlier call or by the page itself are
  // cleared as well.
  void Check(const QList<int>& channels) {
    for (int c = 0; c < 4; ++c) page->channelBox(c)->SetCheckState(channels.contains(c));
  }
  // The alerts shown since the last call, each answered in turn.
  QStringList Alerts() {
    // Answering an alert may bring up the next one, so the list is read again after each answer
    // until nothing is showing. seenAlerts keeps the position between calls, and an alert is
    // therefore returned once.
    QStringList texts;
    for (;;) {
      for (; seenAlerts < alerts->shown().size(); ++seenAlerts) texts << alerts->shown()[seenAlerts].message;
      if (!alerts->isShowing()) return texts;
      alerts->answer(1);
    }
  }
  // The commands of the search and playback family the recorder got, in order.
  QList<uint32_t> PlaybackCommands(sim::SimRov3Recorder& recorder) {
    // Packets under 24 bytes are passed over before their command is read. The index reports,
    // 0x50B, fall in the range, so a play that is running adds to this list.
    QList<uint32_t> commands;
    for (const QByteArray& p : recorder.packets()) {
      if (p.size() < 24) continue;
      const uint32_t c = SimPackets::command(p);
      if (c >= 0x501 && c <= 0x50C) commands << c;
    }
    return commands;
  }
  // A picture of the page for a person to look at, where one was asked for.
  void Shot(const char* name) {
    // The variable names the folder for the pictures; without it nothing is grabbed or written.
    const QString dir = qEnvironmentVariable("CMS_PLAYBACK_SHOTS");
    if (dir.isEmpty()) return;
    QDir().mkpath(dir);
    page->grab().save(dir + "/" + name + ".png");
  }
  // Where the first packet of that command at or after fromPacket is in the
  // order the recorder read them (-1 when none).
  int PositionOf(sim::SimRov3Recorder& recorder, uint32_t command, int fromPacket) {
    // A position, unlike a count, lets a test split the log at a stop and look at what came after
    // it.
    for (int i = fromPacket; i < recorder.packets().size(); ++i) {
      const QByteArray& p = recorder.packets()[i];
      if (p.size() >= 24 && SimPackets::command(p) == command) return i;
    }
    return -1;
  }
  // Collects the frame index, at byte 32 of the data, from each 0x50B report the page sent.
  // Starting at fromPacket leaves out the reports of an earlier stream.
  QList<uint32_t> Indexes(sim::SimRov3Recorder& recorder, int fromPacket = 0) {
    QList<uint32_t> indexes;
    for (int i = fromPacket; i < recorder.packets().size(); ++i) {
      const QByteArray& p = recorder.packets()[i];
      if (p.size() >= 24 && SimPackets::command(p) == 0x50B) indexes << SimBytes::get32(SimPackets::data(p), 32);
    }
    return indexes;
  }

  ProcessStateGuard state{{.root = "playback-e2e"}};
  const QString root = state.root();
  platform::ManualScheduler& clock = state.clock();
  platform::RecordingAlertPresenter* alerts = state.alerts();
  qsizetype seenAlerts = 0;
  sim::SimRov3Recorder sim;
  sim::SimRov3Recorder other;
  DeviceList list;
  DeviceListFile file;
  DeviceEditor editor{list, file};
  DeviceHub hub{list};
  hubtest::FakePanel panel;
  hubtest::FakeShell shell;
  std::unique_ptr<PlaybackView> page;
};

TEST_F(PlaybackEndToEnd, AnEventSearchGoesOutAsOneRequestAndItsRepliesFillThePage) {
  // The picked date and time are local time, so the zone is fixed to make them agree with kDay and
  // kTen.
  testenv::ScopedTimeZone zone("UTC0");
  DeviceItem* item = Online(sim, "Sim");
  Show(item);
  Tab(PlaybackView::kTabEvent);
  page->setPickedDate(2024, 3, 5);
  page->setPickedTime(10, 30, 0);
  // Channels 0 and 2 become bits 0 and 2 of the request's channel mask, 1 + 4 = 0x5.
  Check({0, 2});
  // The event search has to bring back the first three. The last record, with 1 in its first
  // field, is the one the time search further down shows on the day bar.
  sim.playback().config().records = {
      {2, 0, uint32_t(kTen + 1800), uint32_t(kTen + 2400), 0x4},
      {2, 2, uint32_t(kTen + 2500), uint32_t(kTen + 2700), 0x1},
      {2, 2, uint32_t(kTen + 3000), uint32_t(kTen + 3200), 0x8},
      {2, 1, uint32_t(kTen + 3000), uint32_t(kTen + 3200), 0x8},  // a channel not asked for
      {1, 0, uint32_t(kTen), uint32_t(kTen + 2400), 0},
  };
  page->SearchResponse();
  ASSERT_TRUE(spinUntil([&] { return page->m_pEventArray().size() == 3; }));
  const QList<QByteArray> searches = sim.packetsWith(0x501);
  // Two channels still make one request, as the mask carries both.
  ASSERT_EQ(searches.size(), 1);
  EXPECT_EQ(searches[0].size(), 68);
  const QByteArray d = SimPackets::data(searches[0]);
  EXPECT_EQ(SimBytes::get32(d, 0), 2u);
  EXPECT_EQ(SimBytes::get32(d, 4), 1u);
  EXPECT_EQ(SimBytes::get64(d, 8), 0x5u);
  // The range begins at the picked 10:30, 10 * 3600 + 30 * 60 = 37800 seconds into the day, and
  // ends at its last second, 86399.
  EXPECT_EQ(SimBytes::get32(d, 24), uint32_t(kDay + 37800));
  EXPECT_EQ(SimBytes::get32(d, 28), uint32_t(kDay + 86399));
  EXPECT_EQ(SimBytes::get32(d, 36), 15u);
  EXPECT_FALSE(page->m_pDeviceUIBGView()->IsProgressShowing());
  EXPECT_EQ(page->eventTable()->model()->rowCount(), 3);
  // The second row is on channel 2, and the table counts channels from 1.
  EXPECT_EQ(page->eventTable()->cellText(1, 0), "3");

  Tab(PlaybackView::kTabTime);
  page->SearchResponse();
  ASSERT_TRUE(spinUntil([&] { return page->dayBar(0)->GetSchedule(37800); }));
  // The record begins at 10:00, but the search began at 10:30, so the bar is empty a minute before
  // that.
  EXPECT_FALSE(page->dayBar(0)->GetSchedule(37799 - 60));
  // The end of a record is exclusive: it stops at 36000 + 2400 = 38400, so second 38399 is filled
  // and 38400 is not.
  EXPECT_TRUE(page->dayBar(0)->GetSchedule(kTen + 2399 - kDay));
  EXPECT_FALSE(page->dayBar(0)->GetSchedule(kTen + 2400 - kDay));
  Shot("playback-time-pane");

  sim.playback().config().searchAnswer = sim::SimRov3Playback::SearchAnswer::NoData;
  Tab(PlaybackView::kTabRemoteFile);
  page->SearchResponse();
  ASSERT_TRUE(spinUntil([&] { return !alerts->shown().isEmpty(); }));
  EXPECT_EQ(Alerts(), QStringList{platform::Localizable::text("Playback_Search_NoData")});

  sim.playback().config().searchAnswer = sim::SimRov3Playback::SearchAnswer::Silent;
  // The recorder keeps quiet this time. The page must go on waiting under its overlay, with no
  // answer to end the search.
  page->SearchResponse();
  spinFor(100);
  EXPECT_TRUE(page->m_pDeviceUIBGView()->IsProgressShowing());
}

TEST_F(PlaybackEndToEnd, WithoutThePlaybackRightTheSearchNamesNoChannel) {
  // The right is taken away before the login, so the device has been without it from the start.
  sim.config().rights = 0x7FF & ~0x8u;
  DeviceItem* item = Online(sim, "Sim");
  Show(item);
  Tab(PlaybackView::kTabEvent);
  page->SearchResponse();
  ASSERT_TRUE(spinUntil([&] { return !sim.packetsWith(0x501).isEmpty(); }));
  // The request still goes out, with an empty channel mask.
  EXPECT_EQ(SimBytes::get64(SimPackets::data(sim.packetsWith(0x501).first()), 8), 0u);
}

TEST_F(PlaybackEndToEnd, AnEventRowPlaysSeeksAndClosesOnTheDevice) {
  testenv::ScopedTimeZone zone("UTC0");
  DeviceItem* item = Online(sim, "Sim");
  Show(item);
  Tab(PlaybackView::kTabEvent);
  page->setPickedDate(2024, 3, 5);
  sim.playback().config().records = {{2, 1, uint32_t(kTen), uint32_t(kTen + 1800), 0x2}};
  // The stream sends three frames ahead of its header, and the playback has to start all the same.
  sim.playback().config().framesBeforeHeader = 3;
  page->SearchResponse();
  ASSERT_TRUE(spinUntil([&] { return page->m_pEventArray().size() == 1; }));
  // Remembers where this playback begins in the log, so that the reports counted below belong to
  // it.
  const int before = static_cast<int>(sim.packets().size());
  page->eventTable()->selectRow(0);
  RemotePlayback_UI* remote = page->m_pRemotePlayer();
  ASSERT_NE(remote, nullptr);
  // The slider counts the seconds of the record, here 1800 from its start to its end.
  EXPECT_EQ(remote->slider()->slider()->maximum(), 1800);
  ASSERT_TRUE(spinUntil([&] { return Indexes(sim, before).contains(12u); }, 8000));
  const QList<QByteArray> plays = sim.packetsWith(0x502);
  ASSERT_EQ(plays.size(), 1);
  const QByteArray play = SimPackets::data(plays[0]);
  EXPECT_EQ(SimBytes::get32(play, 0), 0xFFFFFFFFu);
  // The record is on channel 1, so the mask is 1 << 1 = 0x2.
  EXPECT_EQ(SimBytes::get64(play, 8), 0x2u);
  EXPECT_EQ(SimBytes::get32(play, 24), uint32_t(kTen));
  EXPECT_EQ(SimBytes::get32(play, 28), uint32_t(kTen + 1800));
  // The last-error query has to follow the play request directly, ahead of the first index report.
  EXPECT_EQ(PlaybackCommands(sim).mid(PlaybackCommands(sim).indexOf(0x502), 2), (QList<uint32_t>{0x502, 0x50C}));
  EXPECT_TRUE(remote->player()->imageView()->hasPicture() ||
              spinUntil([&] { return remote->player()->imageView()->hasPicture(); }));
  // Multiples of 6 and key frames (the clip has one every 25 frames).
  ASSERT_TRUE(spinUntil([&] { return Indexes(sim, before).contains(25u); }, 8000));
  // 25 is no multiple of 6, so its report can only come from the key frame rule. 7 meets neither
  // rule and must be missing.
  const QList<uint32_t> indexes = Indexes(sim, before);
  EXPECT_TRUE(indexes.contains(0u));
  EXPECT_TRUE(indexes.contains(6u));
  EXPECT_FALSE(indexes.contains(7u));
  for (uint32_t index : indexes) EXPECT_TRUE(index % 6 == 0 || index % 25 == 0) << index;
  // Either sign of progress will do: the slider has left 0, or its filter has taken a time after
  // the record's start.
  ASSERT_TRUE(spinUntil([&] { return remote->slider()->GetSliderValue() > 0 || remote->sliderFilter().lastTime() > kTen; }));

  // A seek: stop, play from the target to the range end, last-error query.
  ASSERT_TRUE(spinUntil([&] { return Indexes(sim, before).size() >= 4; }));
  const int atSeek = static_cast<int>(sim.packets().size());
  // The slider is let go 600 seconds into the record, so the new request must start at kTen + 600
  // while the end and the channel stay as they were.
  remote->Slider_Release(600, remote->slider());
  ASSERT_TRUE(spinUntil([&] { return sim.packetsWith(0x502).size() == 2 && sim.packetsWith(0x50C).size() == 2; }));
  // Index reports are left out because reports of the old stream can still be read between the
  // three commands. Packets with command 0 are dropped below for the same reason.
  QList<uint32_t> afterSeek;
  for (int i = atSeek; i < sim.packets().size(); ++i) {
    const QByteArray& p = sim.packets()[i];
    if (p.size() >= 24 && SimPackets::command(p) != 0x50B) afterSeek << SimPackets::command(p);
  }
  afterSeek.removeAll(0u);
  ASSERT_GE(afterSeek.size(), 3);
  EXPECT_EQ(afterSeek.mid(0, 3), (QList<uint32_t>{0x507, 0x502, 0x50C}));
  EXPECT_EQ(SimBytes::get32(SimPackets::data(sim.packetsWith(0x502).last()), 24), uint32_t(kTen + 600));
  EXPECT_EQ(SimBytes::get32(SimPackets::data(sim.packetsWith(0x502).last()), 28), uint32_t(kTen + 1800));
  EXPECT_EQ(SimBytes::get64(SimPackets::data(sim.packetsWith(0x502).last()), 8), 0x2u);
  // Reports the client sent before the stop may still be read after atSeek;
  // after the stop, the first report is the new stream's first frame.
  const int stop = PositionOf(sim, 0x507, atSeek);
  // PositionOf gives -1 when there is no stop, and the checks below would then search the log from
  // its beginning.
  ASSERT_GE(stop, 0);
  ASSERT_TRUE(spinUntil([&] { return !Indexes(sim, stop + 1).isEmpty(); }, 8000));
  EXPECT_EQ(Indexes(sim, stop + 1).first(), 0u) << "an index of the old stream followed the stop";
  // The slider has to go on from the seek target; a stream that counted from the record's start
  // would take ten minutes to get there.
  ASSERT_TRUE(spinUntil([&] { return remote->slider()->GetSliderValue() >= 600; }));
  spinFor(300);
  Shot("playback-remote-panel");

  const int atClose = static_cast<int>(sim.packets().size());
  remote->CloseResponse_PlayBack();
  // The panel is gone as soon as the call returns, while the stop reaches the recorder only once
  // the event loop runs.
  EXPECT_EQ(page->m_pRemotePlayer(), nullptr);
  EXPECT_TRUE(page->pane(3)->isVisible());
  ASSERT_TRUE(spinUntil([&] { return sim.packetsWith(0x507).size() == 2; }));
  // Gives a late report time to arrive before the check that none did.
  spinFor(200);
  EXPECT_TRUE(Indexes(sim, PositionOf(sim, 0x507, atClose) + 1).isEmpty()) << "an index followed the close's stop";
  EXPECT_FALSE(sim.playback().streaming());
}

TEST_F(PlaybackEndToEnd, PickingAnotherDeviceStopsThePlaybackOnTheDeviceThatPlayed) {
  DeviceItem* first = Online(sim, "First");
  DeviceItem* second = Online(other, "Second");
  Show(first);
  page->PlayRemoteTime(0);
  ASSERT_TRUE(spinUntil([&] { return sim.playback().streaming(); }));
  // The page changes device while the first one plays. The stop has to go to the recorder that is
  // streaming and not to the one just picked.
  Show(second);
  ASSERT_TRUE(spinUntil([&] { return !sim.packetsWith(0x507).isEmpty(); }));
  EXPECT_TRUE(other.packetsWith(0x507).isEmpty());
  EXPECT_EQ(page->m_pRemotePlayer(), nullptr);
  // spinUntil returns true if the stream is seen running again within 100 ms, so false is the good
  // result here.
  EXPECT_FALSE(spinUntil([&] { return sim.playback().streaming(); }, 100));
}

TEST_F(PlaybackEndToEnd, ARecorderErrorAfterAPlayRequestIsTold) {
  DeviceItem* item = Online(sim, "Sim");
  Show(item);
  // The recorder hands out this error when it is asked after the play request: 1003 is passed over
  // in silence, while 1002 further down raises an alert.
  sim.playback().config().lastStreamError = 1003;
  page->PlayRemoteTime(0);
  ASSERT_TRUE(spinUntil([&] { return !sim.packetsWith(0x50C).isEmpty(); }));
  // That no alert comes can only be seen by giving it time to come.
  spinFor(100);
  EXPECT_TRUE(Alerts().isEmpty());
  page->StopRemoteFile();
  sim.playback().config().lastStreamError = 1002;
  page->PlayRemoteTime(0);
  ASSERT_TRUE(spinUntil([&] { return !alerts->shown().isEmpty(); }));
  EXPECT_EQ(Alerts(), QStringList{platform::Localizable::text("Playback_Device_Ability")});
  // The alert does not close the panel.
  EXPECT_NE(page->m_pRemotePlayer(), nullptr);
}

TEST_F(PlaybackEndToEnd, ALocalClipIsFoundPlayedAndDeleted) {
  MEDIA_REQUIRE_TOOL("ffmpeg");
  testenv::ScopedTimeZone zone("UTC0");
  DeviceItem* item = Online(sim, "Sim");
  const mediatest::StreamShape& shape = mediatest::Streams().back();
  // Local clips are kept in a folder per device with one folder per channel, so the UUID has to be
  // that of the device on the page.
  const QString folder = platform::Paths::documentsDir() + "/RECORD/" + item->m_strDeviceUUID() + "/0/";
  ASSERT_TRUE(QDir().mkpath(folder));
  // The file name is the start of the clip in Unix seconds: kTen + 60 has to show in the table as
  // 10:01:00.
  const QString clip = folder + QString::number(kTen + 60) + ".mp4";
  const auto info = mediatest::WriteClip(mediatest::StreamPath(shape), clip.toStdString(), shape.width, shape.height);
  ASSERT_GT(info.samples, 10);
  // This name is not a number and so gives no start time. The search must leave the file out,
  // which is why one row is expected.
  QFile(folder + "abc.mp4").open(QIODevice::WriteOnly);
  Show(item);
  page->setEngineClock(EngineRig::MakeClock(0));
  page->setPickedDate(2024, 3, 5);
  page->setPickedTime(10, 0, 0);
  QTest::mouseClick(page->searchButton(), Qt::LeftButton);
  // The folders are read in the background, so the list is complete only once this flag drops.
  ASSERT_TRUE(spinUntil([&] { return !page->readingLocalFiles(); }));
  ASSERT_EQ(page->m_pLFileArray().size(), 1);
  EXPECT_EQ(page->localTable()->cellText(0, 1), "2024-03-05 10:01:00");
  page->localTable()->selectRow(0);
  LocalPlayback_UI* local = page->localPlayer();
  ASSERT_NE(local, nullptr);
  // The panel's read timer runs on the test clock: one tick a millisecond.
  for (int tick = 0; tick < 20000 && !local->playedOut(); ++tick) {
    // Playback needs both clocks: the manual one drives the read timer, and every 20th tick the
    // event loop runs for a millisecond to deliver queued work. The limit of 20000 ticks ends the
    // loop when the clip does not play out.
    clock.advance(1);
    if (tick % 20 == 0) spinFor(1);
  }
  ASSERT_TRUE(local->playedOut());
  EXPECT_NE(local->endImage(), nullptr);
  EXPECT_GE(local->m_iPlayedFrameCount(), info.samples);
  // Answer 3 deletes the clip: the file, its entry in the list and the panel go, and the pane is
  // shown again.
  local->LocalFileResponse(3);
  EXPECT_FALSE(QFile::exists(clip));
  EXPECT_TRUE(page->m_pLFileArray().isEmpty());
  EXPECT_TRUE(page->pane(1)->isVisible());
}

TEST_F(PlaybackEndToEnd, ASearchAnsweredWithTheRecordersErrorEndsTheWait) {
  DeviceItem* item = Online(sim, "Sim");
  Show(item);
  sim.playback().config().searchAnswer = sim::SimRov3Playback::SearchAnswer::Error;
  // Both searches run on one connection and one page, so an alert or overlay left over from the
  // first would spoil the second. Alerts() answers the first alert before the next pass.
  for (int tab : {PlaybackView::kTabEvent, PlaybackView::kTabTime}) {
    Tab(tab);
    page->SearchResponse();
    ASSERT_TRUE(spinUntil([&] { return alerts->isShowing(); })) << tab;
    EXPECT_EQ(Alerts(), QStringList{platform::Localizable::text("Playback_Device_Ability")});
    EXPECT_FALSE(page->m_pDeviceUIBGView()->IsProgressShowing()) << tab;
  }
}

TEST_F(PlaybackEndToEnd, ARecorderGoneDuringASearchEndsTheWaitAndIsTold) {
  DeviceItem* item = Online(sim, "Sim");
  Show(item);
  Tab(PlaybackView::kTabEvent);
  // A silent recorder keeps the search open, so that the link is lost in the middle of it.
  sim.playback().config().searchAnswer = sim::SimRov3Playback::SearchAnswer::Silent;
  page->SearchResponse();
  ASSERT_TRUE(spinUntil([&] { return !sim.packetsWith(0x501).isEmpty(); }));
  EXPECT_TRUE(page->m_pDeviceUIBGView()->IsProgressShowing());
  sim.closeClient();
  // The event loop has to run until the loss is noticed. By then the overlay must be down already,
  // as nothing is spun before the next check.
  ASSERT_TRUE(spinUntil([&] { return !item->m_bConnected(); }));
  EXPECT_FALSE(page->m_pDeviceUIBGView()->IsProgressShowing());
  EXPECT_EQ(Alerts(), QStringList{platform::Localizable::text("Device_State_Offline")});
  // A search while it is away is told at once and waits for nothing.
  page->SearchResponse();
  // Nothing runs between the call and this check, so the page must not have begun to wait.
  EXPECT_FALSE(page->m_pDeviceUIBGView()->IsProgressShowing());
  EXPECT_EQ(Alerts(), QStringList{platform::Localizable::text("Device_State_Offline")});
  // Back: nothing stays behind, and the next search is answered.
  clock.advance(HubTimings::kDefaultRetryMs);
  // The retry timer follows the manual clock and was set off by the advance above; the new login
  // still needs real time and the event loop.
  ASSERT_TRUE(spinUntil([&] { return item->m_bConnected(); }));
  EXPECT_FALSE(page->m_pDeviceUIBGView()->IsProgressShowing());
  // An answer with no data is enough to show that the new link carries a search and that the one
  // cut off is not in its way.
  sim.playback().config().searchAnswer = sim::SimRov3Playback::SearchAnswer::NoData;
  page->SearchResponse();
  ASSERT_TRUE(spinUntil([&] { return alerts->isShowing(); }));
  EXPECT_EQ(Alerts(), QStringList{platform::Localizable::text("Playback_Search_NoData")});
  EXPECT_FALSE(page->m_pDeviceUIBGView()->IsProgressShowing());
}

TEST_F(PlaybackEndToEnd, ARemotePlaybackShowsTheLostLinkAndPlaysOnFromItsPictureWhenTheRecorderIsBack) {
  DeviceItem* item = Online(sim, "Sim");
  Show(item);
  sim.playback().config().lastStreamError = 0;
  page->PlayRemoteTime(1);
  RemotePlayback_UI* remote = page->m_pRemotePlayer();
  ASSERT_NE(remote, nullptr);
  Player_UI* tile = remote->player();
  ASSERT_TRUE(spinUntil([&] { return tile->imageView()->hasPicture(); }, 10000));
  // The playback must have moved past the record's start, or a resume from the last picture could
  // not be told from a fresh start.
  ASSERT_TRUE(spinUntil([&] { return remote->sliderFilter().lastTime() > remote->m_lStartTime(); }, 10000));

  sim.closeClient();
  ASSERT_TRUE(spinUntil([&] { return !item->m_bConnected(); }));
  // The tile gives up its last picture and shows the network error instead, and no alert comes on
  // top of it.
  EXPECT_FALSE(tile->imageView()->hasPicture());
  EXPECT_TRUE(tile->centerInfoLabel()->isVisibleTo(tile));
  EXPECT_EQ(tile->centerInfoLabel()->stringValue(), platform::Localizable::text("MediaPlayer_NetWork_Error"));
  EXPECT_TRUE(Alerts().isEmpty()) << "no search was waiting";
  Shot("playback-remote-lost-link");
  // Taken while the link is down, when no new frame can move it; this is where the playback has to
  // resume.
  const int64_t shown = remote->sliderFilter().lastTime();

  clock.advance(HubTimings::kDefaultRetryMs);
  ASSERT_TRUE(spinUntil([&] { return item->m_bConnected(); }));
  // These checks need a recorder log that covers the new connection alone. With the old packets in
  // it, first() would find the original request, whose start lies before the time shown.
  ASSERT_TRUE(spinUntil([&] { return !sim.packetsWith(0x502).isEmpty(); }));
  const QByteArray play = SimPackets::data(sim.packetsWith(0x502).first());
  EXPECT_EQ(SimBytes::get64(play, 8), 0x2u);
  EXPECT_EQ(SimBytes::get32(play, 24), uint32_t(shown));
  EXPECT_EQ(SimBytes::get32(play, 28), uint32_t(remote->m_lEndTime()));
  // The first index report follows the first picture of the new stream.
  EXPECT_TRUE(spinUntil([&] { return PlaybackCommands(sim).size() >= 2; }, 10000));
  EXPECT_EQ(PlaybackCommands(sim).mid(0, 2), (QList<uint32_t>{0x502, 0x50C}));
  // The same panel goes on after the break, so the pointers taken from it at the beginning remain
  // good.
  EXPECT_EQ(page->m_pRemotePlayer(), remote);
  EXPECT_TRUE(spinUntil([&] { return tile->imageView()->hasPicture(); }, 10000));
  EXPECT_FALSE(tile->centerInfoLabel()->isVisibleTo(tile));
  // The new stream must not take the slider back behind the time shown when the link broke.
  EXPECT_TRUE(spinUntil([&] { return remote->sliderFilter().lastTime() >= shown; }));
}

}  // namespace
