// The live page end to end: the hub connects to a simulated ROV3 recorder
// over loopback; tiles decode its stream, page switches change its live
// mask, snapshots and clips come from the live stream, the panels put their
// packets on the wire, the dwell tour runs on a short period and state
// messages become alarm lines.
#include "../audio/AudioService.h"
#include "ClipsFinished.h"
#include "LivePageFixture.h"
#include "MediaTools.h"
#include "SimPackets.h"
#include "SimRov3Recorder.h"
#include "devices/HubTimings.h"
#include "live/LiveChannelChooser.h"
#include "live/LiveColorPanel.h"
#include "live/LivePtzPanel.h"
#include "live/LiveTalkPanel.h"
#include "live/LiveToolbar.h"
#include "tile/DecodeEngine.h"
#include "tile/PictureWatch.h"
#include "tile/TileCaptionLabel.h"
#include "ui/BaseNSSlider.h"
#include "ui/TileState.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QSlider>
#include <QTest>
#include <gtest/gtest.h>

using linktest::spinFor;
using linktest::spinUntil;
using sim::SimPackets;

namespace {

QStringList FilesUnder(const QString& dir, const QString& suffix) {
  QStringList files;
  QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (path.endsWith(suffix)) files << path;
  }
  return files;
}

class LiveEndToEnd : public livetest::LivePageAgainst<sim::SimRov3Recorder> {
 protected:
  void ConfigureDevice() override { sim.config().ptzMask = 0x0F; }
};

TEST_F(LiveEndToEnd, TilesDecodeTheLiveStreamAndAPageSwitchMovesTheLiveMask) {
  DeviceItem* item = Online();
  live->BtnAction(4);
  Play(item, 0);
  Select(1);
  Play(item, 2);
  ASSERT_TRUE(spinUntil([&] { return sim.liveMask() == 0b101; }));
  EXPECT_TRUE(Shows(Tile(0, 0)));
  EXPECT_TRUE(Shows(Tile(0, 1)));
  live->PageValueChange(1);
  live->BtnAction(1);
  Play(item, 3);
  ASSERT_TRUE(spinUntil([&] { return sim.liveMask() == 0b1000; })) << "the old page's streams end first";
  EXPECT_TRUE(Shows(Tile(1, 0)));
  EXPECT_FALSE(Tile(0, 0)->engine().IsDecoding()) << "the page left released its decoders";
  live->PageValueChange(0);
  ASSERT_TRUE(spinUntil([&] { return sim.liveMask() == 0b101; }));
}

// Clicks as a person makes them: at a point of the page's window, which
// finds the widget under it itself.
void ClickWindowAt(QWidget* target, const QPoint& point) {
  QWidget* top = target->window();
  QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, target->mapTo(top, point));
}

TEST_F(LiveEndToEnd, TheDeleteKeyClearsTheTileAndCancelsItsChannel) {
  DeviceItem* item = Online();
  Play(item, 1);
  ASSERT_TRUE(spinUntil([&] { return sim.liveMask() == 0b10; }));
  Player_UI* tile = Tile(0, 0);
  ASSERT_TRUE(Shows(tile));
  ClickWindowAt(tile, tile->rect().center());
  ASSERT_FALSE(tile->deleteButton()->isHidden()) << "a press on the picture shows the key";
  BaseNSButton* key = tile->deleteButton();
  ASSERT_EQ(tile->window()->childAt(key->mapTo(tile->window(), key->rect().center())), key)
      << "nothing covers the key";
  ClickWindowAt(key, key->rect().center());
  EXPECT_EQ(tile->GetPlayerUUID(), "nil");
  EXPECT_EQ(tile->GetPlayerChannel(), -1);
  EXPECT_FALSE(tile->imageView()->hasPicture());
  EXPECT_FALSE(tile->engine().IsDecoding());
  EXPECT_TRUE(spinUntil([&] { return sim.liveMask() == 0; })) << "the channel's live stream is cancelled";
}

TEST_F(LiveEndToEnd, ASnapshotAndAClipComeFromTheLiveStream) {
  DeviceItem* item = Online();
  Play(item, 1);
  ASSERT_TRUE(Shows(Tile(0, 0)));
  live->BtnAction(100);
  const QString captures = platform::Paths::documentsDir() + "/CAPTURE/" + item->m_strDeviceUUID();
  ASSERT_TRUE(spinUntil([&] { return !FilesUnder(captures, ".png").isEmpty(); }));
  QFile shot(FilesUnder(captures, ".png").first());
  ASSERT_TRUE(shot.open(QIODevice::ReadOnly));
  EXPECT_TRUE(shot.read(2) == "BM") << "the snapshot holds a bitmap";
  live->BtnAction(101);
  ASSERT_TRUE(Tile(0, 0)->m_bRecording());
  spinFor(1500);
  live->BtnAction(101);
  EXPECT_FALSE(Tile(0, 0)->m_bRecording());
  ASSERT_TRUE(ClipsFinished());
  const QStringList clips = FilesUnder(platform::Paths::documentsDir() + "/RECORD/" + item->m_strDeviceUUID() + "/1", ".mp4");
  ASSERT_EQ(clips.size(), 1);
  EXPECT_GT(mediatools::DecodedFrameCount(clips.first()), 5);
  EXPECT_TRUE(mediatools::FirstPacketIsKey(clips.first()));
}

// Tiles that show their channels make no folder; a snapshot makes its
// device's capture folder, a clip its own channel's record folder, nothing
// more.
TEST_F(LiveEndToEnd, FoldersComeWithTheFirstSnapshotOrClipNotWithTheTilesShown) {
  DeviceItem* item = Online();
  live->BtnAction(4);
  for (int place = 0; place < 4; ++place) {
    Select(place);
    Play(item, place);
  }
  for (int place = 0; place < 4; ++place) ASSERT_TRUE(Shows(Tile(0, place))) << place;
  const QString documents = platform::Paths::documentsDir();
  const QString uuid = item->m_strDeviceUUID();
  EXPECT_FALSE(QFileInfo::exists(documents + "/CAPTURE")) << "four tiles shown, nothing written";
  EXPECT_FALSE(QFileInfo::exists(documents + "/RECORD"));

  Player_UI* tile = Tile(0, 2);
  ClickWindowAt(tile, tile->rect().center());
  BaseNSButton* capture = live->toolbarKey(LiveToolbar::kCaptureKey);
  ASSERT_TRUE(capture);
  ClickWindowAt(capture, capture->rect().center());
  ASSERT_TRUE(spinUntil([&] { return !FilesUnder(documents + "/CAPTURE", ".png").isEmpty(); }));
  EXPECT_EQ(QDir(documents + "/CAPTURE").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{uuid});
  EXPECT_FALSE(QFileInfo::exists(documents + "/RECORD")) << "a snapshot makes no record folder";

  BaseNSButton* record = live->toolbarKey(LiveToolbar::kRecordKey);
  ASSERT_TRUE(record);
  ClickWindowAt(record, record->rect().center());
  ASSERT_TRUE(tile->m_bRecording());
  spinFor(500);
  ClickWindowAt(record, record->rect().center());
  EXPECT_FALSE(tile->m_bRecording());
  EXPECT_EQ(QDir(documents + "/RECORD").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{uuid});
  EXPECT_EQ(QDir(documents + "/RECORD/" + uuid).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
            QStringList{"2"});
  EXPECT_EQ(FilesUnder(documents + "/RECORD/" + uuid + "/2", ".mp4").size(), 1);
}

// The channel name and the state marks of a listening, recording tile stay
// apart and readable in every grid: the name is shortened with an ellipsis
// where the tile is narrow, the marks are drawn whole.
TEST_F(LiveEndToEnd, TheTilesNameAndItsMarksNeverOverlapInAnyGrid) {
  REQUIRE_SOUND_SERVER();
  DeviceItem* item = Online("Simulated recorder");
  Play(item, 0);
  Player_UI* tile = Tile(0, 0);
  ASSERT_TRUE(Shows(tile));
  QTest::mouseClick(live->toolbarKey(102), Qt::LeftButton);
  QTest::mouseClick(live->toolbarKey(101), Qt::LeftButton);
  ASSERT_TRUE(tile->GetAudioState());
  ASSERT_TRUE(tile->m_bRecording());
  const auto* title = qobject_cast<TileCaptionLabel*>(tile->channelLabel());
  const auto* state = qobject_cast<TileCaptionLabel*>(tile->stateLabel());
  ASSERT_TRUE(title && state);
  const QString name = title->stringValue(), marks = state->stringValue();
  ASSERT_TRUE(marks.contains(GlobalFunctions::GetLocalString("MediaPlayer_Audio")) && marks.contains("REC"));
  for (const int32_t grid : {1, 4, 9, 16, 4}) {
    QTest::mouseClick(live->toolbarKey(grid), Qt::LeftButton);
    ASSERT_EQ(live->visibleGrid()->grid().GetDisplayMode(), grid);
    ASSERT_EQ(Tile(0, 0), tile);
    tile->grab();
    const QRect titleRect = title->drawnTextRect().translated(title->pos());
    const QRect stateRect = state->drawnTextRect().translated(state->pos());
    EXPECT_FALSE(titleRect.intersects(stateRect)) << grid << " tiles: the name runs into the marks";
    EXPECT_TRUE(QRect(QPoint(0, 0), tile->size()).contains(stateRect)) << grid << " tiles";
    EXPECT_EQ(state->shownText(), marks) << grid << " tiles: the marks are cut";
    // Shortened, the device's name is cut and the channel stays whole.
    const QString shown = title->shownText();
    const QString channel = " - CH1";
    const QString cutName = shown.chopped(channel.size());
    const bool shortened = shown.endsWith(channel) && cutName.endsWith(QChar(0x2026)) &&
                           name.startsWith(cutName.chopped(1)) && cutName.size() > 4;
    EXPECT_TRUE(shown == name || shortened) << grid << " tiles: " << shown.toStdString();
  }
  QTest::mouseClick(live->toolbarKey(101), Qt::LeftButton);
  QTest::mouseClick(live->toolbarKey(102), Qt::LeftButton);
}

// A device that cannot be reached tells why on its tiles, under their
// title: an address that names no host is told apart from a refused
// connection, at the first attempt and at each retry.
TEST_F(LiveEndToEnd, ATileTellsThatItsDevicesAddressIsNotFound) {
  struct Case {
    const char* name;
    const char* address;
    const char* state;
  };
  int32_t place = 0;
  live->BtnAction(4);
  for (const Case& c : {Case{"Nowhere", "nosuchhost.invalid", "MediaPlayer_Address_Not_Found"},
                        Case{"Refusing", "127.0.0.1", "MediaPlayer_OffLine"}}) {
    editor.OpenForAdd();
    // Nothing listens at this port of ours.
    const auto r = editor.SaveEditResponse({c.name, c.address, "42401", "admin", "secret"});
    ASSERT_EQ(r.outcome, DeviceEditor::Outcome::Saved) << c.name;
    Player_UI* tile = Tile(0, place++);
    live->RealPlay(r.added->m_strDeviceUUID(), 0, TileRecord::zeroMAC(), 6, tile, c.name);
    const QString expected = GlobalFunctions::GetLocalString(c.state);
    for (int attempt = 0; attempt < 2; ++attempt) {
      EXPECT_TRUE(spinUntil([&] { return tile->centerInfoLabel()->isVisible() &&
                                         tile->centerInfoLabel()->stringValue() == expected; }, 8000))
          << c.name << " attempt " << attempt << ": " << tile->centerInfoLabel()->stringValue().toStdString();
      EXPECT_TRUE(tile->channelLabel()->isVisible()) << c.name;
      EXPECT_TRUE(tile->channelLabel()->stringValue().startsWith(c.name)) << c.name;
      tile->UpdatePlayerState(TileState::kAllowed);  // as if shown again, to see the retry tell it anew
      clock.advance(HubTimings::kDefaultRetryMs);
    }
  }
}

// A recorder whose media arrive broken while its link stays up: its tile's
// state text says that no picture comes, a few seconds on, and says no more
// once pictures come again. Pictures that keep coming never make it say so.
TEST_F(LiveEndToEnd, ATileWhosePicturesStopSaysSoWhileTheLinkIsUp) {
  DeviceItem* item = Online();
  live->BtnAction(4);
  Play(item, 0);
  Player_UI* tile = Tile(0, 0);
  ASSERT_TRUE(Shows(tile));
  const QString noPicture = GlobalFunctions::GetLocalString("MediaPlayer_No_Picture");
  const auto shown = [&] { return tile->imageView()->picture().timeStamp; };
  // Each check a second on the watch's clock, a new picture in between.
  for (int check = 0; check < 2 * tile::PictureWatch::kQuietChecks; ++check) {
    const int64_t before = shown();
    ASSERT_TRUE(spinUntil([&] { return shown() != before; }, 8000)) << "check " << check;
    clock.advance(tile::PictureWatch::kCheckMs);
  }
  EXPECT_FALSE(tile->PicturesStalled());
  EXPECT_FALSE(tile->stateLabel()->stringValue().contains(noPicture));

  sim.config().brokenVideo = true;
  // Pictures still under way may come for a while; then a few checks without one.
  for (int check = 0; check < 100 && !tile->PicturesStalled(); ++check) {
    spinFor(50);
    clock.advance(tile::PictureWatch::kCheckMs);
  }
  EXPECT_TRUE(tile->PicturesStalled());
  EXPECT_TRUE(tile->stateLabel()->stringValue().contains(noPicture)) << tile->stateLabel()->stringValue().toStdString();
  EXPECT_TRUE(item->m_bConnected()) << "the link stays up";
  EXPECT_FALSE(tile->centerInfoLabel()->isVisible());

  sim.config().brokenVideo = false;
  EXPECT_TRUE(spinUntil([&] { return !tile->PicturesStalled(); }, 8000));
  EXPECT_FALSE(tile->stateLabel()->stringValue().contains(noPicture));
}

// A device that refuses the login tells why on its tiles, under their
// title: a wrong user name or password apart from a user without the right
// to log in. The device is not tried again.
TEST_F(LiveEndToEnd, ATileTellsThatItsDevicesLoginIsRefused) {
  struct Case {
    const char* name;
    const char* password;
    uint32_t refuseReason;
    const char* state;
  };
  int32_t place = 0;
  live->BtnAction(4);
  for (const Case& c : {Case{"Wrong", "not-the-password", 0, "MediaPlayer_Login_Refused"},
                        Case{"Unentitled", "secret", 3, "MediaPlayer_Login_No_Right"}}) {
    sim.config().refuseReason = c.refuseReason;
    sim.clearPackets();
    editor.OpenForAdd();
    const auto r = editor.SaveEditResponse({c.name, "127.0.0.1", QString::number(sim.httpPort()), "admin", c.password});
    ASSERT_EQ(r.outcome, DeviceEditor::Outcome::Saved) << c.name;
    Player_UI* tile = Tile(0, place++);
    live->RealPlay(r.added->m_strDeviceUUID(), 0, TileRecord::zeroMAC(), 6, tile, c.name);
    const QString expected = GlobalFunctions::GetLocalString(c.state);
    EXPECT_TRUE(spinUntil([&] { return tile->centerInfoLabel()->isVisible() &&
                                       tile->centerInfoLabel()->stringValue() == expected; }, 8000))
        << c.name << ": " << tile->centerInfoLabel()->stringValue().toStdString();
    EXPECT_TRUE(tile->channelLabel()->stringValue().startsWith(c.name)) << c.name;
    EXPECT_FALSE(r.added->m_bConnected());
    ASSERT_EQ(Sent(0x101).size(), 1) << c.name;
    for (int i = 0; i < 3; ++i) clock.advance(HubTimings::kDefaultRetryMs);
    spinFor(300);
    EXPECT_EQ(Sent(0x101).size(), 1) << c.name << ": a refused login is not tried again";
    EXPECT_EQ(tile->centerInfoLabel()->stringValue(), expected) << c.name;
    // Deleted as the panel deletes, so that the next case may use the address.
    hub.ServerListView_Delegate_Device_Delete(r.added);
    list.remove(r.added);
  }
}

// A recorder switched off under a recording tile: the clip is finished at
// once, playable for as long as the recorder stays away, and the recording,
// still on, goes on in a new clip once the recorder is back; the operator's
// record key then stops it.
TEST_F(LiveEndToEnd, ARecorderGoneUnderARecordingTileLeavesAPlayableClipAndTheRecordingGoesOnInANewOne) {
  DeviceItem* item = Online();
  Play(item, 1);
  Player_UI* tile = Tile(0, 0);
  ASSERT_TRUE(Shows(tile));
  QTest::mouseClick(live->toolbarKey(101), Qt::LeftButton);
  ASSERT_TRUE(tile->m_bRecording());
  spinFor(1500);
  const QString folder = platform::Paths::documentsDir() + "/RECORD/" + item->m_strDeviceUUID() + "/1";
  const auto playable = [](const QString& clip) {
    return mediatools::DecodedFrameCount(clip) > 5 && mediatools::FirstPacketIsKey(clip);
  };

  sim.stop();
  ASSERT_TRUE(spinUntil([&] { return !item->m_bConnected(); }));
  EXPECT_EQ(tile->centerInfoLabel()->stringValue(), GlobalFunctions::GetLocalString("MediaPlayer_NetWork_Error"));
  ASSERT_EQ(FilesUnder(folder, ".mp4").size(), 1);
  const QString first = FilesUnder(folder, ".mp4").first();
  EXPECT_TRUE(spinUntil([&] { return playable(first); }, 8000)) << "the clip is whole while the recorder is away";
  EXPECT_TRUE(tile->m_bRecording()) << "the operator's recording stays on";
  // The retry finds nobody: the tile shows the device offline; nothing new is written.
  clock.advance(HubTimings::kDefaultRetryMs);
  ASSERT_TRUE(spinUntil([&] {
    return tile->centerInfoLabel()->stringValue() == GlobalFunctions::GetLocalString("MediaPlayer_OffLine");
  }));
  spinFor(300);
  EXPECT_EQ(FilesUnder(folder, ".mp4"), QStringList{first});
  EXPECT_TRUE(playable(first));

  ASSERT_TRUE(sim.start());
  clock.advance(HubTimings::kDefaultRetryMs);
  ASSERT_TRUE(spinUntil([&] { return item->m_bConnected(); }));
  ASSERT_TRUE(spinUntil([&] { return FilesUnder(folder, ".mp4").size() == 2; }, 8000))
      << "the recording goes on in a new clip";
  spinFor(1500);
  QTest::mouseClick(live->toolbarKey(101), Qt::LeftButton);
  EXPECT_FALSE(tile->m_bRecording());
  ASSERT_TRUE(ClipsFinished());
  QStringList clips = FilesUnder(folder, ".mp4");
  clips.removeAll(first);
  ASSERT_EQ(clips.size(), 1);
  EXPECT_TRUE(playable(clips.first()));
  EXPECT_TRUE(playable(first)) << "the first clip is as it was";
}

// A recorder that sends its video format before every frame: the same
// format leaves the tile's decoder as it is and its pictures coming; one
// whose size changes from frame to frame restarts the decoder on its own
// thread, never through the frame report.
TEST_F(LiveEndToEnd, AFormatBeforeEveryFrameLeavesTheTileDecoding) {
  using Flood = sim::SimRov3Recorder::Config::FormatFlood;
  sim.config().formatBeforeEveryFrame = Flood::Same;
  DeviceItem* item = Online();
  Play(item, 1);
  Player_UI* tile = Tile(0, 0);
  ASSERT_TRUE(Shows(tile));
  const uint64_t generation = tile->engine().Generation();
  const int64_t shown = tile->engine().LastFrameTimeStamp();
  spinFor(1000);
  EXPECT_EQ(tile->engine().Generation(), generation) << "the same format restarted the decoder";
  EXPECT_GT(tile->engine().LastFrameTimeStamp(), shown) << "the pictures go on";
  EXPECT_EQ(tile->engine().StreamDrops().restart, 0u);
  sim.config().formatBeforeEveryFrame = Flood::Changing;
  EXPECT_TRUE(spinUntil([&] { return tile->engine().StreamDrops().restart > 0; }))
      << "a new picture size restarts the decoder";
  EXPECT_EQ(tile->engine().Generation(), generation) << "on the decode thread";
}

TEST_F(LiveEndToEnd, PtzColourAndTalkPutTheirPacketsOnTheWire) {
  REQUIRE_SOUND_SERVER();  // listening and talk need a sound output and a microphone
  DeviceItem* item = Online();
  Play(item, 1);
  live->BtnAction(105);
  ASSERT_TRUE(spinUntil([&] { return live->popover() && live->popover()->contentView() == live->ptzPanel(); }))
      << "the PTZ panel opens on the device's answer";
  sim.clearPackets();
  live->ptzPanel()->button_MouseDown(live->ptzPanel()->key(1600));
  live->ptzPanel()->button_MouseUp(live->ptzPanel()->key(1600));
  ASSERT_TRUE(spinUntil([&] { return Sent(0x702).size() == 2; }));
  const QByteArray speed = QByteArray::number(platform::LocalSettings::GetPtzSpeed()).rightJustified(2, '0') + "000000";
  EXPECT_EQ(SimPackets::data(Sent(0x702)[0]).toHex(), "01000000" + speed + "03000000" "ffffffff");
  EXPECT_EQ(SimPackets::data(Sent(0x702)[1]).toHex(), "01000000" + speed + "00000000" "00000000");

  live->BtnAction(104);
  ASSERT_TRUE(spinUntil([&] { return live->colorPanel()->hueSlider()->GetSliderValue() == 0x44; }));
  EXPECT_EQ(live->colorPanel()->brightSlider()->GetSliderValue(), 0x11);
  live->colorPanel()->SaveChannelColor();
  ASSERT_TRUE(spinUntil([&] { return Sent(0x304).size() == 1; }));

  live->BtnAction(103);
  ASSERT_EQ(live->talkPanel()->numberOfRowsInTableView(), 1);
  live->talkPanel()->RowClicked(0);
  ASSERT_TRUE(spinUntil([&] { return Sent(0xB01).size() == 1; }));
  EXPECT_TRUE(item->m_bTalkStart());
  // Blocks from the microphone, as the talk tile hands them over (320
  // samples of 16 bits every 40 ms): the first ones may come before the
  // recorder's talk format, which a slow run sees.
  const std::vector<uint8_t> block(640, 0x10);
  QElapsedTimer sinceBlock;
  ASSERT_TRUE(spinUntil([&] {
    if (!sinceBlock.isValid() || sinceBlock.elapsed() >= 40) {
      live->OnGetAudioRecordData(block.data(), int32_t(block.size()));
      sinceBlock.start();
    }
    return !Sent(0xB02).isEmpty();
  })) << "talk audio reaches the device";
  live->talkPanel()->RowClicked(0);
  ASSERT_TRUE(spinUntil([&] { return Sent(0xB03).size() == 1; }));
  EXPECT_FALSE(item->m_bTalkStart());
}

// The operator sets a channel's colour with the keyboard on a slider, presses
// Save, closes the panel and opens it again: it shows the saved colour, as
// the recorder now holds it.
TEST_F(LiveEndToEnd, AColourSetAndSavedIsWhatThePanelShowsWhenOpenedAgain) {
  DeviceItem* item = Online();
  Play(item, 1);
  ASSERT_TRUE(Shows(Tile(0, 0)));
  QTest::mouseClick(live->toolbarKey(104), Qt::LeftButton);
  LiveColorPanel* panel = live->colorPanel();
  ASSERT_TRUE(spinUntil([&] { return panel->hueSlider()->GetSliderValue() == 0x44; }));
  ASSERT_EQ(panel->brightSlider()->GetSliderValue(), 0x11);
  QSlider* bright = panel->brightSlider()->findChild<QSlider*>();
  ASSERT_NE(bright, nullptr);
  bright->setFocus();
  QTest::keyClick(bright, Qt::Key_PageUp);
  const int32_t chosen = panel->brightSlider()->GetSliderValue();
  ASSERT_GT(chosen, 0x11);
  ASSERT_TRUE(spinUntil([&] { return !Sent(0x302).isEmpty(); })) << "the slider's colour is set";
  QTest::mouseClick(panel->saveKey(), Qt::LeftButton);
  ASSERT_TRUE(spinUntil([&] { return Sent(0x304).size() == 1; }));
  live->popover()->closePopover();
  spinFor(50);

  QTest::mouseClick(live->toolbarKey(104), Qt::LeftButton);
  ASSERT_TRUE(spinUntil([&] { return Sent(0x301).size() == 2; }));
  ASSERT_TRUE(spinUntil([&] { return live->colorPanel()->brightSlider()->GetSliderValue() == chosen; }))
      << "the panel shows " << live->colorPanel()->brightSlider()->GetSliderValue();
  EXPECT_EQ(live->colorPanel()->hueSlider()->GetSliderValue(), 0x44);
}

// The PTZ pad against the recorder: it opens on the recorder's answer to the
// query for the channel's cruises, and its keys, pressed and released with
// the mouse, put their commands on the wire.
TEST_F(LiveEndToEnd, ThePtzPadOpensOnTheRecordersAnswerAndItsKeysSendTheirCommands) {
  DeviceItem* item = Online();
  Play(item, 1);
  ASSERT_TRUE(Shows(Tile(0, 0)));
  sim.clearPackets();
  live->BtnAction(105);
  ASSERT_TRUE(spinUntil([&] { return live->popover() && live->popover()->contentView() == live->ptzPanel(); }));
  ASSERT_EQ(Sent(0x403).size(), 1);
  EXPECT_EQ(SimPackets::data(Sent(0x403)[0]).toHex(), "41f8000000000000") << "the cruises of channel 2 are asked for";
  LivePtzPanel* pad = live->ptzPanel();
  for (int32_t diagonal : {1601, 1602, 1606, 1607}) EXPECT_FALSE(pad->key(diagonal)->isHidden()) << diagonal;
  sim.clearPackets();
  const QByteArray speed = QByteArray::number(platform::LocalSettings::GetPtzSpeed()).rightJustified(2, '0') + "000000";
  const auto command = [&](const char* type, const char* index) {
    return QString::fromLatin1("01000000" + speed + type + index);
  };
  // Held keys send their command on press and a stop on release; click keys
  // send their command alone.
  QTest::mousePress(pad->key(1605), Qt::LeftButton);
  ASSERT_TRUE(spinUntil([&] { return Sent(0x702).size() == 1; }));
  QTest::mouseRelease(pad->key(1605), Qt::LeftButton);
  ASSERT_TRUE(spinUntil([&] { return Sent(0x702).size() == 2; }));
  QTest::mouseClick(pad->key(1604), Qt::LeftButton);
  pad->presetSlider()->SetSliderValue(5);
  QTest::mouseClick(pad->key(1615), Qt::LeftButton);
  ASSERT_TRUE(spinUntil([&] { return Sent(0x702).size() == 4; }));
  spinFor(50);
  QStringList sent;
  for (const QByteArray& p : Sent(0x702)) sent << QString::fromLatin1(SimPackets::data(p).toHex());
  EXPECT_EQ(sent, (QStringList{command("02000000", "ffffffff"), command("00000000", "00000000"),
                               command("00000000", "ffffffff"), command("10000000", "04000000")}));
}

TEST_F(LiveEndToEnd, TheDwellTourWalksThePagesWithAShortPeriod) {
  DeviceItem* item = Online();
  platform::LocalSettings::SetDefaultDisplayMode(1);
  Play(item, 0);
  live->PageValueChange(1);
  Play(item, 2);
  ASSERT_TRUE(spinUntil([&] { return sim.liveMask() == 0b100; }));
  live->BtnAction(109);
  clock.advance(1000);
  EXPECT_EQ(live->currentPage(), 2);
  ASSERT_TRUE(spinUntil([&] { return sim.liveMask() == 0; })) << "page 2 is empty";
  clock.advance(2000);
  EXPECT_EQ(live->currentPage(), 0);
  ASSERT_TRUE(spinUntil([&] { return sim.liveMask() == 0b1; }));
  live->BtnAction(109);
}

TEST_F(LiveEndToEnd, TheChannelChooserPutsAChannelIntoItsTileOnce) {
  Online();
  Player_UI* tile = Tile(0, 0);
  live->VideoViewManagerDelegate_ChooseChannel(tile->GetPlayerUUID(), tile->GetPlayerChannel(), tile->playButton());
  LiveChannelChooser* chooser = live->channelChooser();
  ASSERT_NE(live->popover(), nullptr);
  EXPECT_EQ(live->popover()->contentView(), chooser);
  EXPECT_EQ(chooser->target(), tile);
  ASSERT_EQ(chooser->outline()->rows().size(), 1);
  QTest::mouseClick(chooser->outline(), Qt::LeftButton, {}, QPoint(50, 19));
  ASSERT_EQ(chooser->outline()->rows().size(), 5) << "the device opens to its four channels";
  EXPECT_EQ(chooser->outline()->rows()[2].m_Title, GlobalFunctions::GetLocalString("ServerList_Channel_Format").replace("%d", "2"));
  chooser->ChooseRow(2);
  EXPECT_EQ(tile->GetPlayerChannel(), 1);
  ASSERT_TRUE(spinUntil([&] { return sim.liveMask() == 0b10; }));
  chooser->ChooseRow(2);
  while (alerts->isShowing()) alerts->answer(1);
  ASSERT_FALSE(alerts->shown().isEmpty());
  EXPECT_EQ(alerts->shown().last().message, GlobalFunctions::GetLocalString("Play_channel_opened"));
}

TEST_F(LiveEndToEnd, StateMessagesBecomeAlarmLines) {
  Online();
  sim.send(sim.statePacket(0x9000002, 0x1));
  ASSERT_TRUE(spinUntil([&] { return GlobalFunctions::GetAlarmInfoArray() != nullptr; }));
  EXPECT_TRUE(live->alarmLine()->stringValue().contains("Sim")) << live->alarmLine()->stringValue().toStdString();
}

}  // namespace
