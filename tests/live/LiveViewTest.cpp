// The live page on the offscreen platform against a main view that records
// its calls: page switches, the play order file, the dwell tour, audio
// routing, alarms, and the PTZ, colour and talk panels.
#include "../audio/AudioService.h"
#include "MediaValues.h"
#include "../platform/LogCapture.h"
#include "FakeMainView.h"
#include "PixelProbe.h"
#include "TestEnvironment.h"
#include "ProcessStateGuard.h"
#include "live/AlarmSound.h"
#include "devices/DeviceItem.h"
#include "live/LiveAlarmPanel.h"
#include "live/LiveColorPanel.h"
#include "live/LivePtzPanel.h"
#include "live/LiveTalkPanel.h"
#include "live/LiveView.h"
#include "live/PlayOrderFile.h"
#include "live/VideoViewManager.h"
#include "device/ConnectAtom.h"
#include "audio/TileAudio.h"
#include "device/TalkChannel.h"
#include "platform/AlertService.h"
#include "platform/LocalSettings.h"
#include "platform/ManualScheduler.h"
#include "platform/Paths.h"
#include "platform/Plist.h"
#include "platform/PlistValue.h"
#include "platform/RecordingAlertPresenter.h"
#include "platform/ViewFrame.h"
#include "platform/ViewPoint.h"
#include "tile/Player_UI.h"
#include "ui/BaseActionButton.h"
#include "ui/BaseNSPageControl.h"
#include "ui/GlobalFunctions.h"

#include <QTest>
#include <gtest/gtest.h>

using platform::Rect;

namespace {

// Expected texts go through the same lookup by key, so a reworded string in the table does not
// break a test.
QString Text(const char* key) { return GlobalFunctions::GetLocalString(key); }

// The page runs against mainView, which notes the requests it gets as short strings. Most tests
// set up their tiles, clear mainView.calls and then act, so the expected list holds just what that
// one step asked for, in order. A test that forgets the clearing also sees the calls of its own
// setup.
class LiveViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    live = std::make_unique<LiveView>(Rect{0, 0, 1200, 800});
    live->setM_pParent(&mainView);
    live->show();
  }
  // The page goes first, while the devices and the main view it refers to are still alive. The
  // alarm list belongs to the process and not to the page, so it is emptied here; the alarm test
  // expects exactly its own two lines.
  void TearDown() override {
    live.reset();
    devices.clear();
    GlobalFunctions::ClearAlarmInfo();
  }

  DeviceItem* AddDevice(const QString& uuid, const QString& name, bool connected = true) {
    devices.push_back(std::make_unique<DeviceItem>(uuid));
    DeviceItem* item = devices.back().get();
    item->setM_strDeviceName(name);
    item->setM_strDeviceAddress("10.0.0." + uuid.right(1));
    item->setM_bConnected(connected);
    mainView.devices.push_back(item);
    mainView.knownDevices.insert(uuid);
    return item;
  }
  // Null when the page's present mode lays out no tile at that place, so set the mode before
  // asking for a higher place.
  Player_UI* Tile(int32_t page, int32_t place) { return live->videoManager(page)->player(place); }
  // Goes straight to the given tile, whether or not its page is visible or the tile selected. The
  // default serverType 6 is one that both the PTZ and the colour key accept in these tests; 4, 5
  // and 7 are passed where a refusal or another family matters.
  void Show(int32_t page, int32_t place, const QString& uuid, int32_t channel, int32_t serverType = 6) {
    live->RealPlay(uuid, channel, "00-11-22-33-44-55", serverType, Tile(page, place), "dev" + uuid);
  }
  void Select(int32_t place) {
    TileGrid& grid = live->visibleGrid()->grid();
    for (int32_t p = 0; p < TileGrid::kPlaces; ++p)
      if (GridTile* t = grid.tile(p)) t->SetSeleted(p == place);
  }
  // Every alert so far; the open ones are answered, so the waiting ones show.
  QStringList AlertTexts() {
    while (alerts->isShowing()) alerts->answer(1);
    // Answered alerts stay in shown(), so the list grows over the whole test. A later check
    // therefore looks at last(), or compares with all the alerts since the test began.
    QStringList texts;
    for (const auto& a : alerts->shown()) texts << a.message;
    return texts;
  }
  // Calls the panel's press and release handlers in turn, without mouse events. A key may send a
  // command in either handler, so one Press can add more than one call.
  void Press(int32_t tag) {
    BaseActionButton* key = live->ptzPanel()->key(tag);
    live->ptzPanel()->button_MouseDown(key);
    live->ptzPanel()->button_MouseUp(key);
  }

  // Must stay the first member: clock and alerts are taken from it during construction, and it is
  // destroyed after everything that uses them.
  ProcessStateGuard state{{.root = "liveview"}};
  platform::ManualScheduler& clock = state.clock();
  FakeMainView mainView;
  std::vector<std::unique_ptr<DeviceItem>> devices;
  platform::RecordingAlertPresenter* alerts = state.alerts();
  // Declared after the main view and the devices, so that even without TearDown the page would be
  // destroyed before them.
  std::unique_ptr<LiveView> live;
};

// The area is 1200 - 294 - 20 = 886 wide, and the grids stand in a row inside it at x = 0, 886,
// 1772 and 2658. Showing a page is a matter of moving along that row, so a grid's frame must
// follow the area's width exactly.
TEST_F(LiveViewTest, FourGridsSideBySideEachStartingWithOneSelectedTile) {
  const Rect area = platform::ViewFrame::frame(live->pagedArea());
  EXPECT_EQ(area.x, 20);
  EXPECT_EQ(area.width, 1200 - 294 - 20);
  for (int32_t page = 0; page < LiveView::kPages; ++page) {
    VideoViewManager* grid = live->videoManager(page);
    EXPECT_EQ(platform::ViewFrame::frame(grid), (Rect{page * area.width, 0, area.width, area.height}));
    EXPECT_EQ(grid->GetDisplayMode(), 1);
    ASSERT_NE(Tile(page, 0), nullptr);
    EXPECT_TRUE(Tile(page, 0)->GetSeleted());
  }
  EXPECT_EQ(live->alarmLine()->stringValue(), Text("LiveView_Alarm_Info"));
  // The tag of a mode key is its number of tiles, here 16.
  live->BtnAction(16);
  EXPECT_EQ(live->visibleGrid()->GetDisplayMode(), 16);
  EXPECT_EQ(live->videoManager(1)->GetDisplayMode(), 1) << "mode keys act on the visible grid";
}

TEST_F(LiveViewTest, APageSwitchStopsEveryStreamThenRequestsTheNewPage) {
  AddDevice("11", "Hall");
  AddDevice("22", "Gate", false);
  // Page 1 starts with a single tile; without four of them there would be no tile at place 2 for
  // the second device.
  live->videoManager(1)->DisModeChange_Extend(4);
  Show(1, 0, "11", 0);
  Show(1, 2, "22", 3);
  Show(0, 0, "11", 5);
  mainView.calls.clear();
  // The handler reads the pages from the control, so both are set by hand here, as a click on a
  // dot would leave them.
  live->pageControl()->setCurrentPage(1);
  live->pageControl()->setLastPage(0);
  live->pageValueChange_Delegate(live->pageControl());
  // A page request lists uuid:channel for the tiles in place order. Device 22 is off line: it gets
  // no stop, yet its channel 3 is still part of the request. Channel 5 of device 11 belongs to the
  // page being left and does not appear.
  EXPECT_EQ(mainView.calls, (QStringList{"stop 11", "page [11:0 22:3]"})) << "only connected devices are stopped";
  EXPECT_EQ(live->streamingPage(), 1);
  EXPECT_EQ(Tile(0, 0)->GetPlayerChannel(), 5) << "the page left keeps its channels";
  mainView.calls.clear();
  live->pageValueChange_Delegate(live->pageControl());
  EXPECT_EQ(mainView.calls, (QStringList{"stop 11", "page [11:0 22:3]"})) << "the same dot again switches again";
}

TEST_F(LiveViewTest, LeavingAPageByItsDotSwitchesItsListeningOff) {
  REQUIRE_SOUND_SERVER();  // listening and talk need a sound output and a microphone
  AddDevice("11", "Hall");
  Show(0, 0, "11", 2);
  live->BtnAction(102);
  ASSERT_TRUE(Tile(0, 0)->GetAudioState());
  mainView.calls.clear();
  live->pageControl()->setCurrentPage(2);
  live->pageControl()->setLastPage(0);
  live->pageValueChange_Delegate(live->pageControl());
  EXPECT_FALSE(Tile(0, 0)->GetAudioState());
  // The last number is the switch, 0 for off, and not the channel, which is 2 here. Only the first
  // call is compared: listening must end before the page switch makes its own requests.
  EXPECT_EQ(mainView.calls.first(), "audio 11 0");
}

// Goes both ways: a layout written by hand is read into the page, then changed by a mode key,
// saved and read back from the file.
TEST_F(LiveViewTest, ThePlayOrderFileRestoresPagesModesAndTheFirstFreeTiles) {
  AddDevice("1", "A");
  AddDevice("3", "B");
  PlayOrderFile::Content content;
  content.visiblePage = 2;
  // Page 1 is left out of the file, page 2 is the visible one with four tiles. Of its five records
  // the empty ones and the one for the unknown device "2" take no tile, so "1" lands at place 0,
  // "3" moves up to place 1, and place 2 stays empty with channel -1.
  content.pages = {PlayOrderFile::Page{16, {}}, std::nullopt,
                   PlayOrderFile::Page{4, {{"1", 1, "A", "m", 6}, {}, {"2", 0, "gone", "m", 6}, {"3", 3, "B", "m", 7}, {}}},
                   PlayOrderFile::Page{9, {}}};
  ASSERT_TRUE(PlayOrderFile::Write(content));
  mainView.calls.clear();
  live->ReadModeAndChannelFromFile();
  EXPECT_EQ(live->currentPage(), 2);
  EXPECT_EQ(live->visibleGrid()->GetDisplayMode(), 4);
  EXPECT_EQ(live->videoManager(3)->GetDisplayMode(), 9);
  EXPECT_EQ(Tile(2, 0)->GetPlayerUUID(), "1");
  EXPECT_EQ(Tile(2, 0)->GetPlayerChannel(), 1);
  EXPECT_EQ(Tile(2, 1)->GetPlayerUUID(), "3") << "a deleted device's record gives up its tile";
  EXPECT_EQ(Tile(2, 1)->GetServerType(), 7);
  EXPECT_EQ(Tile(2, 2)->GetPlayerChannel(), -1);
  // Filling the tiles from the file must not ask for a live stream tile by tile.
  for (const QString& call : mainView.calls) EXPECT_FALSE(call.startsWith("live")) << call.toStdString();

  // With one tile left, device "3" has no place any more, so the saved page holds just the record
  // of "1". Page 3 was not touched and keeps its mode 9.
  live->BtnAction(1);
  live->SaveModeAndChannelToFile();
  const std::optional<PlayOrderFile::Content> saved = PlayOrderFile::Read();
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->visiblePage, 2);
  ASSERT_EQ(saved->pages.size(), 4u);
  EXPECT_EQ(saved->pages[2]->mode, 1);
  EXPECT_EQ(saved->pages[2]->records, (std::vector<TileRecord>{{"1", 1, "A", "m", 6}}));
  EXPECT_EQ(saved->pages[3]->mode, 9);
}

// The file is built as a raw property list, because it holds things the Content type has no room
// for, such as a text in the place of a page and a fifth page. Each bad part must be dropped by
// itself without spoiling the pages beside it.
TEST_F(LiveViewTest, AHostilePlayOrderFileLeavesAUsablePage) {
  AddDevice("1", "A");
  using platform::PlistValue;
  auto S = [](const char* t) { return PlistValue::string(t); };
  // A record lists uuid, channel, name, address and family in the order of TileRecord.
  auto rec = [&](const char* uuid, int64_t ch) {
    return PlistValue::array({S(uuid), PlistValue::integer(ch), S("A"), S("m"), PlistValue::integer(6)});
  };
  // The first entry is the visible page, the others are pages 0, 1, 2 and so on. Page 7 does not
  // exist, so page 0 shows. The text stands where page 3 should be, which leaves that page with
  // its single starting tile; the "4" after it would be a fifth page and is not applied to any
  // grid.
  const PlistValue root = PlistValue::array({
      S("7"),
      PlistValue::array({S("0"), PlistValue::array({rec("1", 0)})}),
      PlistValue::array({S("2"), PlistValue::array({rec("1", -5), rec("1", 99), rec("9", 1), rec("1", 3)})}),
      PlistValue::array({S("100"), PlistValue::array({rec("1", 2)})}),
      S("not a page"),
      PlistValue::array({S("4"), PlistValue::array({rec("1", 1)})}),
  });
  ASSERT_TRUE(platform::Plist::writeXml(PlayOrderFile::FilePath(), root));
  live->ReadModeAndChannelFromFile();
  EXPECT_EQ(live->currentPage(), 0);
  EXPECT_EQ(live->videoManager(0)->player(0), nullptr) << "mode 0 keeps no tile";
  EXPECT_EQ(live->videoManager(1)->GetDisplayMode(), 2);
  EXPECT_EQ(Tile(1, 0), nullptr) << "mode 2 lays out nothing: the records find no free tile";
  EXPECT_EQ(live->videoManager(3)->GetDisplayMode(), 1) << "the fifth entry is not a page";
  const uint8_t frame[8] = {};
  // The visible page has no tile at all now. A frame that arrives and keys that work on the
  // selected tile must cope with finding none; these calls only have to return.
  live->OnVideoFrame(device::VideoFrame::Make(0, frame, sizeof frame, 0, true, 0).OfDevice("1"));
  live->BtnAction(100);
  live->BtnAction(104);
  live->BtnAction(4);
  EXPECT_NE(Tile(0, 0), nullptr) << "a mode key brings tiles back";
}

TEST_F(LiveViewTest, TheDwellTourStepsThroughThePagesOnItsPeriod) {
  AddDevice("11", "Hall");
  // This setting doubles as the dwell period: 5 stands for 5000 ms.
  platform::LocalSettings::SetDefaultDisplayMode(5);
  live->PageValueChange(3);
  Show(0, 0, "11", 4);
  mainView.calls.clear();
  live->BtnAction(109);
  EXPECT_TRUE(live->GetDwellState());
  // One millisecond short of the period nothing may move; the next one completes it. From the last
  // page the tour wraps round to page 0.
  clock.advance(4999);
  EXPECT_EQ(live->currentPage(), 3);
  clock.advance(1);
  EXPECT_EQ(live->currentPage(), 0);
  // A step of the tour makes the same requests as a click on a dot: first the stop, then the new
  // page's channels.
  EXPECT_EQ(mainView.calls, (QStringList{"stop 11", "page [11:4]"}));
  clock.advance(5000);
  EXPECT_EQ(live->currentPage(), 1);
  live->BtnAction(109);
  EXPECT_FALSE(live->GetDwellState());
  // Four whole periods pass without a step, so the second press has really ended the timer and not
  // just changed the state shown.
  clock.advance(20000);
  EXPECT_EQ(live->currentPage(), 1);
}

// Three tiles tell the cases apart: place 0 listens to channel 0, place 1 shows the same channel
// without listening, and place 2 listens to channel 1, for which no sound arrives.
TEST_F(LiveViewTest, AudioGoesToTheListeningTileAndIsDroppedOtherwise) {
  REQUIRE_SOUND_SERVER();  // listening needs a sound output
  AddDevice("11", "Hall");
  live->BtnAction(4);
  Show(0, 0, "11", 0);
  Show(0, 1, "11", 0);
  Show(0, 2, "11", 1);
  Tile(0, 0)->StartAudio();
  Tile(0, 2)->StartAudio();
  const uint8_t block[160] = {};
  live->OnAudioFormat(mediatest::ByteRateFormat(0, 16000).OfDevice("11"));
  // Three blocks for channel 0 give three queued frames at place 0. The two blocks sent after
  // them, for talk and for an unknown device, must leave that count alone.
  for (int i = 0; i < 3; ++i) live->OnAudioBlock(device::AudioBlock::Make(0, block, i * 10000).OfDevice("11"));
  live->OnAudioBlock(device::AudioBlock::Make(device::TalkChannel, block, 0).OfDevice("11"));  // talk is off
  live->OnAudioBlock(device::AudioBlock::Make(7, block, 0).OfDevice("99"));  // nobody's channel
  EXPECT_TRUE(Tile(0, 0)->audioUnit().HasAudioOutput()) << "the format opens the listening tile's output";
  EXPECT_EQ(Tile(0, 0)->audioUnit().QueuedFrames(), 3);
  EXPECT_FALSE(Tile(0, 1)->audioUnit().HasAudioOutput()) << "a tile that does not listen takes no sound";
  EXPECT_EQ(Tile(0, 1)->audioUnit().QueuedFrames(), 0);
  EXPECT_EQ(Tile(0, 2)->audioUnit().QueuedFrames(), 0) << "another channel's sound";
}

TEST_F(LiveViewTest, AlarmsUpdateTheLineTheListAndSoundOnlyWhenAsked) {
  platform::LocalSettings::SetAudioAlarm(0);
  // The count belongs to the class and runs on through the process, so the test compares with the
  // value it found and not with zero.
  const int before = LiveView::alarmSoundCount();
  live->UpdateAlarmInfo("12:00 Hall : motion");
  EXPECT_EQ(live->alarmLine()->stringValue(), "12:00 Hall : motion");
  EXPECT_EQ(LiveView::alarmSoundCount(), before);
  platform::LocalSettings::SetAudioAlarm(1);
  live->UpdateAlarmInfo("12:01 Hall : loss");
  EXPECT_EQ(LiveView::alarmSoundCount(), before + 1);
  const QByteArray chime = AlarmSound::ChimeWav();
  // A WAV file starts with "RIFF" and a size of four bytes, so "WAVEfmt " is found from byte 8 on.
  EXPECT_TRUE(chime.startsWith("RIFF") && chime.mid(8, 8) == "WAVEfmt ");
  // The header takes 44 bytes. 0.4 s at 8000 samples a second are 3200 samples of two bytes each,
  // which makes 6444 bytes in all.
  EXPECT_EQ(chime.size(), 44 + 2 * 3200) << "0.4 s of 16-bit samples at 8 kHz";
  ASSERT_NE(GlobalFunctions::GetAlarmInfoArray(), nullptr);
  // The alarm that made no sound is listed as well: the setting governs the sound alone. The list
  // is in order of arrival.
  EXPECT_EQ(*GlobalFunctions::GetAlarmInfoArray(), (QStringList{"12:00 Hall : motion", "12:01 Hall : loss"}));
  live->BtnAction(107);
  EXPECT_EQ(live->alarmPanel()->numberOfRowsInTableView(), 2);
  EXPECT_EQ(live->alarmPanel()->table()->selectedRow(), 0);
}

TEST_F(LiveViewTest, PuttingAChannelIntoABusyTileCancelsTheOldOneAfterTheTileChanged) {
  REQUIRE_SOUND_SERVER();  // listening and talk need a sound output and a microphone
  AddDevice("11", "Hall");
  Show(0, 0, "11", 1);
  Tile(0, 0)->StartAudio();
  mainView.calls.clear();
  live->PlayChannel("11", 2, "m", 6, "Hall");
  // PlayChannel takes the selected tile, which is place 0 from the start. Its listening is
  // switched off before the old channel 1 is cancelled, and the new channel starts without sound.
  EXPECT_EQ(mainView.calls, (QStringList{"audio 11 0", "cancel 11 1"}));
  EXPECT_EQ(Tile(0, 0)->GetPlayerChannel(), 2);
  EXPECT_FALSE(Tile(0, 0)->GetAudioState());
  const Rect area = platform::ViewFrame::frame(live->pagedArea());
  // The drop point is in the page's coordinates, where the area starts at x = 20. At 15 the point
  // lies outside and the drop is refused with false; at 25 it falls on the page's one tile.
  EXPECT_FALSE(live->PlayDragChannel("11", 3, "m", 6, {area.x - 5, area.y}, "Hall"));
  EXPECT_TRUE(live->PlayDragChannel("11", 3, "m", 6, {area.x + 5, area.y + 5}, "Hall"));
  EXPECT_EQ(Tile(0, 0)->GetPlayerChannel(), 3);
}

// A tile's close key shows on the click that selects it and goes when the
// pointer leaves the tile, over another tile or out of the grid.
TEST_F(LiveViewTest, ATilesCloseKeyGoesWhenThePointerLeavesTheTile) {
  AddDevice("11", "Hall");
  live->BtnAction(4);
  Show(0, 0, "11", 0);
  Show(0, 1, "11", 1);
  // Leaving for the neighbour stays inside the grid, leaving for a toolbar key goes out of it.
  // Each round clicks the tile again to bring the close key back.
  for (QWidget* away : {static_cast<QWidget*>(Tile(0, 1)), static_cast<QWidget*>(live->toolbarKey(1))}) {
    Player_UI* tile = Tile(0, 0);
    const QPoint inside = tile->rect().center();
    QTest::mouseMove(tile, inside);
    QTest::mouseClick(tile, Qt::LeftButton, {}, inside);
    ASSERT_TRUE(tile->deleteButton()->isVisible());
    // The close key lies on top of its tile. If moving onto it counted as leaving, it would vanish
    // before it could be clicked.
    QTest::mouseMove(tile->deleteButton(), tile->deleteButton()->rect().center());
    EXPECT_TRUE(tile->deleteButton()->isVisible()) << "the pointer is still over the tile";
    QTest::mouseMove(away, away->rect().center());
    EXPECT_FALSE(tile->deleteButton()->isVisible()) << "the close key stays after the pointer left";
  }
}

// The key passes through its checks in turn: a channel in the tile, support by the device, the
// operator's right to PTZ, and the right to this channel. Only then is the device asked, and the
// panel opens when its answer comes.
TEST_F(LiveViewTest, PtzOpensOnlyWithSupportAndRightsAndOnTheSelectedChannelsAnswer) {
  AddDevice("11", "Hall");
  live->ptzPanel()->ShowPTZUI(nullptr);
  EXPECT_TRUE(mainView.calls.isEmpty()) << "no channel in the selected tile";
  Show(0, 0, "11", 2, 7);
  mainView.ptzEnable = false;
  live->BtnAction(105);
  mainView.ptzEnable = true;
  // Takes away just the bit 0x20, the right that the PTZ key asks for.
  mainView.authority = 0xFFFF & ~0x20u;
  live->BtnAction(105);
  mainView.authority = 0xFFFF;
  // One bit for each channel: 0b11 covers channels 0 and 1, so channel 2 is refused. It needs
  // 0b100, which is set further down.
  mainView.ptzMask = 0b11;
  live->BtnAction(105);
  // Exactly three alerts, so the try with an empty tile at the beginning was passed over without a
  // word.
  EXPECT_EQ(AlertTexts(), (QStringList{Text("Device_UnSupport_PTZ"), Text("Configure_No_Authority"),
                                       Text("Configure_No_Authority")}));
  mainView.ptzMask = 0b100;
  mainView.calls.clear();
  live->BtnAction(105);
  EXPECT_EQ(mainView.calls, QStringList{"ptzquery 11 2"});
  // The panel is not on the screen yet, so isVisible() would be false for every key; isVisibleTo()
  // tells whether the key would show along with its panel.
  EXPECT_FALSE(live->ptzPanel()->key(1601)->isVisibleTo(live->ptzPanel())) << "no diagonals for an IP camera";
  live->showPtzView(5, 3);
  EXPECT_EQ(live->popover(), nullptr) << "an answer for another channel";
  // The second number of the answer is 0 here, which leaves keys 1616 and 1617 disabled. The next
  // PTZ test but one answers with 4, and 1616 is enabled.
  live->showPtzView(2, 0);
  ASSERT_NE(live->popover(), nullptr);
  EXPECT_EQ(live->popover()->contentView(), live->ptzPanel());
  EXPECT_FALSE(live->ptzPanel()->key(1616)->isEnabled());
  EXPECT_FALSE(live->ptzPanel()->key(1617)->isEnabled());
}

// The pad opens on the device's answer to the PTZ query, which DVR2 and
// PC-DVR devices never give: their tiles' PTZ key tells the operator so.
TEST_F(LiveViewTest, ThePtzKeyOnAFamilyWithoutTheAnswerTellsThatPtzIsNotSupported) {
  AddDevice("11", "Hall");
  struct Case {
    int32_t serverType;
    bool asks;
  };
  for (const Case& c : {Case{4, false}, Case{5, false}, Case{6, true}, Case{7, true}}) {
    Show(0, 0, "11", 2, c.serverType);
    mainView.calls.clear();
    // Alerts add up over the cases, so each case is judged by how many it adds.
    const qsizetype before = alerts->shown().size();
    QTest::mouseClick(live->toolbarKey(105), Qt::LeftButton);
    if (c.asks) {
      EXPECT_EQ(mainView.calls, QStringList{"ptzquery 11 2"}) << c.serverType;
      EXPECT_EQ(alerts->shown().size(), before) << c.serverType;
    } else {
      EXPECT_TRUE(mainView.calls.isEmpty()) << c.serverType;
      ASSERT_EQ(alerts->shown().size(), before + 1) << c.serverType << ": the key said nothing";
      EXPECT_EQ(alerts->shown().last().message, Text("Device_UnSupport_PTZ")) << c.serverType;
      while (alerts->isShowing()) alerts->answer(1);
    }
  }
  // A tile kept with another family than the device's link found: the link's counts.
  Show(0, 0, "11", 2, 6);
  // The tile says 6, which alone would send the query as in the loop above; the main view reports
  // 5 for the device, and that decides.
  mainView.serverType = 5;
  mainView.calls.clear();
  QTest::mouseClick(live->toolbarKey(105), Qt::LeftButton);
  EXPECT_TRUE(mainView.calls.isEmpty());
  EXPECT_EQ(AlertTexts().last(), Text("Device_UnSupport_PTZ"));
}

TEST_F(LiveViewTest, PtzKeysSendTheirCommandsForTheSelectedTile) {
  AddDevice("11", "Hall");
  Show(0, 0, "11", 2, 6);
  live->BtnAction(105);
  EXPECT_TRUE(live->ptzPanel()->key(1601)->isVisibleTo(live->ptzPanel()));
  live->showPtzView(2, 4);
  EXPECT_TRUE(live->ptzPanel()->key(1616)->isEnabled());
  mainView.calls.clear();
  Press(1600);
  Press(1604);
  live->ptzPanel()->presetSlider()->SetSliderValue(5);
  Press(1615);
  live->ptzPanel()->groupSlider()->SetSliderValue(3);
  Press(1616);
  // The sliders count from 1 and the commands from 0: preset 5 is sent as 4 and group 3 as 2. Four
  // key presses make five commands, because a press and its release can each send one.
  EXPECT_EQ(mainView.calls,
            (QStringList{"ptz 11 2 3 -1", "ptz 11 2 0 0", "ptz 11 2 0 -1", "ptz 11 2 16 4", "ptz 11 2 22 2"}));
  live->ptzPanel()->Slider_Release(7, live->ptzPanel()->speedSlider());
  EXPECT_EQ(platform::LocalSettings::GetPtzSpeed(), 7);
}

TEST_F(LiveViewTest, ColourIsForRov3TilesAndSavesOnlyToAConnectedDevice) {
  DeviceItem* item = AddDevice("11", "Hall", false);
  Show(0, 0, "11", 1, 5);
  live->BtnAction(104);
  EXPECT_EQ(AlertTexts(), QStringList{Text("Device_UnSupport_Color")});
  EXPECT_TRUE(mainView.calls.isEmpty());
  Show(0, 0, "11", 1, 6);
  mainView.calls.clear();
  live->BtnAction(104);
  // The last number of a colour call is the kind of request: 0 reads when the panel opens, 1 tries
  // a value out as a slider is let go, 2 asks for the defaults and 3 saves.
  EXPECT_EQ(mainView.calls, QStringList{"color 11 1 00000000 0"});
  // The colour packs four values of one byte, brightness highest: 0x80 is 128, 0x40 contrast 64,
  // 0x20 saturation 32 and 0x10 hue 16.
  live->OnChannelColor("11", 1, 0x80402010);
  LiveColorPanel* panel = live->colorPanel();
  EXPECT_EQ(panel->brightSlider()->GetSliderValue(), 128);
  EXPECT_EQ(panel->contrastSlider()->GetSliderValue(), 64);
  EXPECT_EQ(panel->saturationSlider()->GetSliderValue(), 32);
  EXPECT_EQ(panel->hueSlider()->GetSliderValue(), 16);
  mainView.calls.clear();
  // The 0 passed here is not what gets sent: the request is put together from the sliders
  // themselves, so the hue remains 0x10.
  panel->Slider_Release(0, panel->hueSlider());
  panel->SaveChannelColor();
  EXPECT_EQ(mainView.calls, QStringList{"color 11 1 80402010 1"}) << "nothing saved while off line";
  EXPECT_EQ(AlertTexts().last(), Text("Device_State_Offline"));
  item->setM_bConnected(true);
  panel->SaveChannelColor();
  panel->GetDefaultColor();
  // The first call, from letting go of the slider, is skipped; the save and the request for the
  // defaults follow now that the device is connected.
  EXPECT_EQ(mainView.calls.mid(1), (QStringList{"color 11 1 80402010 3", "color 11 1 00000000 2"}));
  EXPECT_EQ(AlertTexts().last(), Text("Configure_Save_Succeed"));
}

TEST_F(LiveViewTest, TalkIsForOneDeviceAtATimeAndEndsListening) {
  REQUIRE_SOUND_SERVER();  // listening and talk need a sound output and a microphone
  DeviceItem* nvr = AddDevice("11", "Hall");
  DeviceItem* camera = AddDevice("22", "Gate");
  DeviceItem* dvr2 = AddDevice("33", "Yard");
  // The last argument gives each link its family, as serverType does for a tile: 6, 7 and 5. The
  // third is the one that cannot talk.
  nvr->m_pDeviceAtom()->ConnectServer("127.0.0.1", 1, 1, 6);
  camera->m_pDeviceAtom()->ConnectServer("127.0.0.1", 1, 1, 7);
  dvr2->m_pDeviceAtom()->ConnectServer("127.0.0.1", 1, 1, 5);
  mainView.talkDevices = {nvr, camera, dvr2};
  mainView.nvr = true;
  Show(0, 0, "22", 0, 7);
  live->BtnAction(102);
  ASSERT_TRUE(Tile(0, 0)->GetAudioState());
  live->BtnAction(103);
  LiveTalkPanel* talk = live->talkPanel();
  ASSERT_EQ(talk->numberOfRowsInTableView(), 3);
  EXPECT_EQ(talk->objectValueForRow(1), "Gate");
  mainView.calls.clear();
  talk->RowClicked(0);
  EXPECT_FALSE(Tile(0, 0)->GetAudioState()) << "talk switches listening off";
  // Listening ends before talk starts, even though the tile listens to device 22 and the talk goes
  // to device 11.
  EXPECT_EQ(mainView.calls, (QStringList{"audio 22 0", QStringLiteral("talk 11 on %1").arg(device::TalkChannel)}));
  EXPECT_TRUE(talk->rowChecked(0));
  EXPECT_EQ(talk->talkingUUID(), "11");
  mainView.calls.clear();
  talk->RowClicked(1);
  // The talk with the first device is closed before the second is opened, so there are never two
  // at once. A click on the row that is talking, as further down, just ends the talk.
  EXPECT_EQ(mainView.calls, (QStringList{QStringLiteral("talk 11 off %1").arg(device::TalkChannel),
                                         QStringLiteral("talk 22 on %1").arg(device::TalkChannel)}));
  EXPECT_FALSE(talk->rowChecked(0));
  EXPECT_TRUE(talk->rowChecked(1));
  talk->RowClicked(1);
  EXPECT_FALSE(talk->rowChecked(1));
  EXPECT_FALSE(talk->IsTalking());
  talk->RowClicked(2);
  EXPECT_EQ(AlertTexts().last(), Text("Device_Unsupport_Talk"));
  EXPECT_FALSE(talk->rowChecked(2));
  // Without the bit 0x400 the talk is refused on the page itself, and no request goes out.
  mainView.authority = 0xFFFF & ~0x400u;
  mainView.calls.clear();
  talk->RowClicked(0);
  EXPECT_EQ(AlertTexts().last(), Text("Configure_No_Authority"));
  EXPECT_TRUE(mainView.calls.isEmpty());
  talk->RowClicked(7);  // no such row
}

TEST_F(LiveViewTest, TalkEndsWithItsDeviceEvenWhenTheListNoLongerShowsIt) {
  REQUIRE_SOUND_SERVER();  // listening and talk need a sound output and a microphone
  DeviceItem* camera = AddDevice("22", "Gate");
  camera->m_pDeviceAtom()->ConnectServer("127.0.0.1", 1, 1, 7);
  mainView.talkDevices = {camera};
  live->BtnAction(103);
  live->talkPanel()->RowClicked(0);
  // Only the list loses the device; the item itself lives on in devices. Ending the talk must
  // therefore find it by what the panel remembers and not by its row.
  mainView.talkDevices.clear();  // the device went off line meanwhile
  live->BtnAction(103);
  mainView.calls.clear();
  live->talkPanel()->ReleaseTalk();
  EXPECT_EQ(mainView.calls, QStringList{QStringLiteral("talk 22 off %1").arg(device::TalkChannel)});
  EXPECT_FALSE(camera->m_bTalkStart());
}

TEST_F(LiveViewTest, ARefusedTalkStopsTheCaptureAndTellsTheOperator) {
  REQUIRE_SOUND_SERVER();  // listening and talk need a sound output and a microphone
  DeviceItem* camera = AddDevice("22", "Gate");
  camera->m_pDeviceAtom()->ConnectServer("127.0.0.1", 1, 1, 7);
  mainView.talkDevices = {camera};
  live->BtnAction(103);
  live->talkPanel()->RowClicked(0);
  // Makes sure that talk was running, as the checks below would also hold if it had never started.
  ASSERT_TRUE(live->talkPanel()->IsTalking());
  live->OnTalkRequestFailed();
  EXPECT_FALSE(live->talkPanel()->IsTalking());
  EXPECT_FALSE(live->talkPanel()->rowChecked(0));
  EXPECT_FALSE(live->talkTile()->GetTalkState());
  EXPECT_EQ(AlertTexts().last(), Text("Device_Unsupport_Talk"));
}

TEST_F(LiveViewTest, TearDownReleasesEveryTileAndTheTalk) {
  REQUIRE_SOUND_SERVER();  // listening and talk need a sound output and a microphone
  DeviceItem* camera = AddDevice("22", "Gate");
  camera->m_pDeviceAtom()->ConnectServer("127.0.0.1", 1, 1, 7);
  mainView.talkDevices = {camera};
  live->BtnAction(16);
  live->BtnAction(103);
  live->talkPanel()->RowClicked(0);
  mainView.calls.clear();
  live->ReleaseAllResource();
  // The sixteen tiles hold no channel, so the running talk is all there is to end. The fixture
  // then destroys the page after this release, which has to work too.
  EXPECT_EQ(mainView.calls, QStringList{QStringLiteral("talk 22 off %1").arg(device::TalkChannel)});
  EXPECT_EQ(live->visibleGrid()->player(0), nullptr);
  EXPECT_EQ(live->popover(), nullptr);
}

}  // namespace

namespace {

// The main-view reference the grid's views find (it answers nothing).
class Shell : public BaseView_UI {};

// A grid by itself, without the live page around it. Places 0 and 3 are filled with the channel of
// the same number, the other two stay empty.
class GridView : public ::testing::Test {
 protected:
  void SetUp() override {
    // Set before the grid is built, since its views look for this reference, and taken back only
    // after the grid is gone.
    GlobalFunctions::SetParentPoint(&shell);
    grid = std::make_unique<VideoViewManager>(Rect{0, 0, 800, 600}, 0);
    grid->setMainView(&mainView);
    grid->show();
    grid->DisModeChange_Extend(4);
    for (int32_t place : {0, 3}) {
      Player_UI* tile = grid->player(place);
      tile->SetPlayerChannel(place, "Hall");
      tile->SetPlayerUUID("77");
    }
  }
  void TearDown() override {
    grid.reset();
    GlobalFunctions::SetParentPoint(nullptr);
  }
  // A point of the grid (unflipped) as a Qt position inside the grid.
  QPoint At(double x, double y) const { return platform::ViewPoint::toQt(grid.get(), {x, y}).toPoint(); }

  ProcessStateGuard state{{.root = "gridview", .manualClock = false, .recordAlerts = false}};
  Shell shell;
  FakeMainView mainView;
  std::unique_ptr<VideoViewManager> grid;
};

TEST_F(GridView, DraggingATileOntoAnotherSwapsThemOnScreen) {
  const Rect cell0 = platform::ViewFrame::frame(grid->player(0)), cell3 = platform::ViewFrame::frame(grid->player(3));
  Player_UI* source = grid->player(0);
  QTest::mousePress(source, Qt::LeftButton, {}, QPoint(50, 50));
  // The move states that the left button is held, which makes it a drag. The point (600, 100) lies
  // in the cell of place 3, which spans x 400 to 800 and y 0 to 300, with y counted from the
  // bottom.
  QMouseEvent move(QEvent::MouseMove, QPointF(At(600, 100)), grid->mapToGlobal(QPointF(At(600, 100))), Qt::NoButton,
                   Qt::LeftButton, {});
  QApplication::sendEvent(grid.get(), &move);
  QTest::mouseRelease(grid.get(), Qt::LeftButton, {}, At(600, 100));
  // Only the frames change hands. The tile is still found under place 0 but is drawn where place 3
  // was.
  EXPECT_EQ(platform::ViewFrame::frame(grid->player(0)), cell3);
  EXPECT_EQ(platform::ViewFrame::frame(grid->player(3)), cell0);
  EXPECT_TRUE(grid->player(0)->GetSeleted());
  EXPECT_EQ(grid->player(0)->tag(), 0) << "places stay";
}

TEST_F(GridView, DoubleClickShowsOneTileAloneAndBackExceptDuringTheDwellTour) {
  mainView.dwell = true;  // the tiles ask the grid, which asks its main view
  QTest::mouseDClick(grid->player(3), Qt::LeftButton);
  EXPECT_EQ(grid->GetDisplayMode(), 4);
  mainView.dwell = false;
  QTest::mouseDClick(grid->player(3), Qt::LeftButton);
  EXPECT_EQ(grid->GetDisplayMode(), 1);
  // Alone, the tile fills the whole grid and keeps its place number 3, while the other places have
  // no tile. The second double click brings back the four tiles, each in its old cell.
  EXPECT_EQ(platform::ViewFrame::frame(grid->player(3)), (Rect{0, 0, 800, 600}));
  EXPECT_EQ(grid->player(1), nullptr);
  QTest::mouseDClick(grid->player(3), Qt::LeftButton);
  EXPECT_EQ(grid->GetDisplayMode(), 4);
  EXPECT_NE(grid->player(1), nullptr);
  EXPECT_EQ(platform::ViewFrame::frame(grid->player(3)), (Rect{400, 0, 400, 300}));
}

}  // namespace

TEST_F(LiveViewTest, AudioNobodyListensToLeavesTheOperatorsLogQuiet) {
  AddDevice("11", "Hall");
  Show(0, 0, "11", 0);
  // Starts after the setup, so that only the lines of the loop count. The tile shows channel 0 but
  // does not listen and talk is off, so all the sound is dropped; no sound server is needed for
  // that.
  LogCapture log;
  const uint8_t block[160] = {};
  for (int i = 0; i < 50; ++i) {
    live->OnAudioFormat(mediatest::ByteRateFormat(0, 16000).OfDevice("11"));
    live->OnAudioFormat(mediatest::ByteRateFormat(device::TalkChannel, 16000).OfDevice("11"));
    live->OnAudioBlock(device::AudioBlock::Make(0, block, 0).OfDevice("11"));
    live->OnAudioBlock(device::AudioBlock::Make(device::TalkChannel, block, 0).OfDevice("11"));
  }
  EXPECT_EQ(log.lines(), QStringList()) << "one line per audio block at the default level";
}

TEST_F(LiveViewTest, ColourKeysDrawTheirFaceUnderTheWholeText) {
  for (BaseNSButton* key : {live->colorPanel()->saveKey(), live->colorPanel()->reloadKey()}) {
    const QImage drawn = pixelprobe::renderBare(key);
    // Measures along the middle row from the first to the last drawn pixel, both included: 10 to
    // 69 would be 60 wide and could carry a text of at most 56.
    const auto [first, last] = pixelprobe::drawnSpan(drawn, drawn.height() / 2);
    const int text = QFontMetrics(key->font()).horizontalAdvance(key->text());
    EXPECT_GE(last - first + 1, text + 4) << key->text().toStdString() << ": a face " << last - first + 1
                                          << " wide under a text " << text << " wide";
  }
}

TEST_F(LiveViewTest, PanelSlidersShowTheirValuesFromTheStart) {
  LiveColorPanel* colour = live->colorPanel();
  const QList<BaseNSSlider*> colours{colour->brightSlider(), colour->contrastSlider(), colour->saturationSlider(),
                                     colour->hueSlider()};
  // Checked before any device has answered, when a label that is only filled on a change would
  // still be wrong.
  for (BaseNSSlider* slider : colours) EXPECT_EQ(slider->sliderLable()->text(), QString::number(slider->GetSliderValue()));
  // No tile shows this channel, but the panel takes the colour all the same, and the labels must
  // follow the sliders.
  live->OnChannelColor("11", 1, 0x80402010);
  QStringList shown;
  for (BaseNSSlider* slider : colours) shown << slider->sliderLable()->text();
  EXPECT_EQ(shown, (QStringList{"128", "64", "32", "16"}));
  LivePtzPanel* ptz = live->ptzPanel();
  EXPECT_EQ(ptz->presetSlider()->sliderLable()->text(), "1");
  EXPECT_EQ(ptz->speedSlider()->sliderLable()->text(), QString::number(platform::LocalSettings::GetPtzSpeed()));
}

TEST_F(LiveViewTest, EveryToolbarKeyTellsWhatItDoesInItsOwnWords) {
  const int32_t tags[] = {1, 4, 6, 8, 9, 13, 16, 102, 103, 105, 104, 101, 100, 109};
  QStringList tips;
  for (int32_t tag : tags) {
    BaseNSButton* key = live->toolbarKey(tag);
    ASSERT_NE(key, nullptr) << tag;
    const QString tip = key->toolTip();
    // A text of the strings table, not a key that the table lacks.
    EXPECT_FALSE(tip.isEmpty() || tip.startsWith("LiveView_")) << "key " << tag << ": \"" << tip.toStdString() << "\"";
    tips << tip;
  }
  // Equal tips collapse into one, so the fourteen keys must leave fourteen texts.
  tips.removeDuplicates();
  EXPECT_EQ(tips.size(), int(std::size(tags))) << "two keys share a tip";
}
