// The grid's decisions without a window: cell frames of every display mode,
// busy tiles kept across mode changes, single view and back, swaps, closing
// tiles, listening and the fan-out of media.
#include "FakeGridTile.h"
#include "MediaStageChecks.h"
#include "MediaValues.h"
#include "FakeMainView.h"
#include "TestEnvironment.h"
#include "live/TileGrid.h"
#include "live/TileGridLayout.h"
#include "live/VideoViewManagerDelegate.h"

#include <gtest/gtest.h>

using platform::Rect;

namespace {

// Turns each call from the grid into one line of text, in call order. A test then compares the
// whole list, so a missing, extra or misplaced call fails it as well as a wrong argument.
class RecordingDelegate : public VideoViewManagerDelegate {
 public:
  QStringList calls;
  // In the audio tests the number here is a switch, 1 for on and 0 for off, and not the tile's
  // channel: a tile showing channel 5 of device B is switched off with "audio B 0".
  void VideoViewManagerDelegate_RequestAudio(const QString& uuid, int32_t channel) override {
    calls << QStringLiteral("audio %1 %2").arg(uuid).arg(channel);
  }
  void VideoViewManagerDelegate_DeleteChannel(const QString& uuid, int32_t channel) override {
    calls << QStringLiteral("delete %1 %2").arg(uuid).arg(channel);
  }
  void VideoViewManagerDelegate_DB_Channel(const QString& uuid, int32_t channel, bool start) override {
    calls << QStringLiteral("db %1 %2 %3").arg(uuid).arg(channel).arg(start ? "start" : "stop");
  }
  void VideoViewManagerDelegate_ChooseChannel(const QString& uuid, int32_t channel, BaseNSButton*) override {
    calls << QStringLiteral("choose %1 %2").arg(uuid).arg(channel);
  }
};

// MAC and server type are the same for every record, so two records made from the same uuid and
// channel compare equal. Tests use this to check that a restored tile got its whole record back.
TileRecord Busy(const QString& uuid, int32_t channel) {
  TileRecord r;
  r.uuid = uuid;
  r.channel = channel;
  r.deviceName = "dev" + uuid;
  r.mac = "11-22-33-44-55-66";
  r.serverType = 6;
  return r;
}

struct Layout {
  int32_t mode;
  std::vector<Rect> cells;
};

// A 900 x 600 grid divides into whole points for every mode.
const std::vector<Layout>& Layouts() {
  // Each cell is x, y, width, height, listed by falling top edge and then from left to right. In
  // mode 13 the double-size cell {225, 150, 450, 300} is sixth, because its top edge is at 450
  // like that of its neighbours. Tests pick entries by position, [1] for mode 4 and [2] for mode
  // 6, so a new mode must not be put in front of those.
  static const std::vector<Layout> table = {
      {1, {{0, 0, 900, 600}}},
      {4, {{0, 300, 450, 300}, {450, 300, 450, 300}, {0, 0, 450, 300}, {450, 0, 450, 300}}},
      {6,
       {{0, 200, 600, 400}, {600, 400, 300, 200}, {600, 200, 300, 200}, {0, 0, 300, 200}, {300, 0, 300, 200},
        {600, 0, 300, 200}}},
      {8,
       {{0, 150, 675, 450}, {675, 450, 225, 150}, {675, 300, 225, 150}, {675, 150, 225, 150}, {0, 0, 225, 150},
        {225, 0, 225, 150}, {450, 0, 225, 150}, {675, 0, 225, 150}}},
      {9,
       {{0, 400, 300, 200}, {300, 400, 300, 200}, {600, 400, 300, 200}, {0, 200, 300, 200}, {300, 200, 300, 200},
        {600, 200, 300, 200}, {0, 0, 300, 200}, {300, 0, 300, 200}, {600, 0, 300, 200}}},
      {13,
       {{0, 450, 225, 150}, {225, 450, 225, 150}, {450, 450, 225, 150}, {675, 450, 225, 150}, {0, 300, 225, 150},
        {225, 150, 450, 300}, {675, 300, 225, 150}, {0, 150, 225, 150}, {675, 150, 225, 150}, {0, 0, 225, 150},
        {225, 0, 225, 150}, {450, 0, 225, 150}, {675, 0, 225, 150}}},
      {16,
       {{0, 450, 225, 150}, {225, 450, 225, 150}, {450, 450, 225, 150}, {675, 450, 225, 150}, {0, 300, 225, 150},
        {225, 300, 225, 150}, {450, 300, 225, 150}, {675, 300, 225, 150}, {0, 150, 225, 150}, {225, 150, 225, 150},
        {450, 150, 225, 150}, {675, 150, 225, 150}, {0, 0, 225, 150}, {225, 0, 225, 150}, {450, 0, 225, 150},
        {675, 0, 225, 150}}},
  };
  return table;
}

// Gives each test a grid already in mode 1, wired to fakes that record what it does. Tests mostly
// set tile records and flags directly in the host's tiles, call one grid method, and then read the
// tiles and the recorded calls.
class TileGridTest : public ::testing::Test {
 protected:
  TileGridTest() : grid(host) {
    grid.setSize({900, 600});
    grid.setDelegate(&delegate);
    grid.setMainView(&mainView);
    grid.DisModeChange_Extend(1);
  }

  // A missing tile is reported with its place, but EXPECT_TRUE does not stop the test; the at()
  // that follows then throws, so no reference to a missing tile is returned.
  FakeGridTile& At(int32_t place) {
    EXPECT_TRUE(host.tiles.count(place)) << "no tile at place " << place;
    return *host.tiles.at(place);
  }
  // Mode m with the given places showing channels.
  void Fill(int32_t mode, const std::map<int32_t, TileRecord>& busy) {
    // Records are emptied before the mode change, so no tile counts as busy during it. All tiles
    // are then free and the places run from 0 to mode - 1, even when a test calls Fill a second
    // time.
    for (auto& [place, tile] : host.tiles) tile->record = TileRecord{};
    grid.DisModeChange_Extend(mode);
    for (const auto& [place, record] : busy) At(place).record = record;
    // Drops what the setup itself recorded, so that a test sees just the calls it causes.
    host.events.clear();
    mainView.calls.clear();
    delegate.calls.clear();
  }
  std::vector<int32_t> Places() const {
    std::vector<int32_t> places;
    for (const auto& [place, tile] : host.tiles) places.push_back(place);
    return places;
  }

  FakeGridHost host;
  FakeMainView mainView;
  RecordingDelegate delegate;
  // Declared last, so it is built after the host it is given and destroyed before the host, main
  // view and delegate it refers to.
  TileGrid grid;
};

TEST(TileGridLayoutTest, EveryModeGivesItsCellsInOrder) {
  for (const Layout& layout : Layouts()) {
    EXPECT_TRUE(TileGridLayout::IsKnownMode(layout.mode));
    EXPECT_EQ(TileGridLayout::Cells(layout.mode, 900, 600), layout.cells) << "mode " << layout.mode;
  }
  // Covers zero, a negative number, gaps between the known modes and a number above them all.
  for (int32_t mode : {0, 2, 3, 5, 7, 12, 100, -4}) {
    EXPECT_FALSE(TileGridLayout::IsKnownMode(mode));
    EXPECT_TRUE(TileGridLayout::Cells(mode, 900, 600).empty()) << "mode " << mode;
  }
}

TEST_F(TileGridTest, NewGridShowsOneSelectedEmptyTileOverTheWholeArea) {
  ASSERT_EQ(Places(), std::vector<int32_t>{0});
  EXPECT_EQ(At(0).frame, (Rect{0, 0, 900, 600}));
  EXPECT_TRUE(At(0).selected);
  EXPECT_EQ(grid.GetDisplayMode(), 1);
  // The constructor's single mode change shows the busy sign once and hides it once; the two
  // counts must stay paired.
  EXPECT_EQ(host.busyShown, 1);
  EXPECT_EQ(host.busyHidden, 1);
}

// One grid goes through all the modes in turn, so each step starts from the free tiles of the mode
// before it.
TEST_F(TileGridTest, EachModeFillsItsCellsWithNewTilesInPlaceOrder) {
  for (const Layout& layout : Layouts()) {
    grid.DisModeChange_Extend(layout.mode);
    ASSERT_EQ(host.tiles.size(), layout.cells.size()) << "mode " << layout.mode;
    for (size_t k = 0; k < layout.cells.size(); ++k) {
      EXPECT_EQ(At(int32_t(k)).frame, layout.cells[k]) << "mode " << layout.mode << " cell " << k;
      EXPECT_EQ(At(int32_t(k)).selected, k == 0);
    }
  }
  EXPECT_TRUE(mainView.calls.isEmpty()) << "free tiles have no stream to cancel";
}

TEST_F(TileGridTest, BusyTilesKeepTheirOrderAcrossAModeChange) {
  Fill(16, {{2, Busy("A", 0)}, {5, Busy("A", 1)}, {9, Busy("B", 3)}});
  grid.DisModeChange_Extend(4);
  // Mode 4 needs four tiles and three are busy, so one free tile is added at the lowest unused
  // place, 0. Cells are dealt to the busy tiles first, in place order: 2, 5 and 9 get cells 0, 1
  // and 2, and the free tile gets cell 3 in spite of its lower place.
  EXPECT_EQ(Places(), (std::vector<int32_t>{0, 2, 5, 9}));
  const auto& cells = Layouts()[1].cells;
  EXPECT_EQ(At(2).frame, cells[0]);
  EXPECT_EQ(At(5).frame, cells[1]);
  EXPECT_EQ(At(9).frame, cells[2]);
  EXPECT_EQ(At(0).frame, cells[3]);
  EXPECT_FALSE(At(0).record.busy());
  EXPECT_TRUE(At(0).selected) << "place 0 is selected whatever cell it has";
  EXPECT_FALSE(At(2).selected);
  EXPECT_EQ(grid.returnMode(), 4);
}

TEST_F(TileGridTest, ShrinkingDropsTheHighestBusyPlacesWithALiveCancel) {
  std::map<int32_t, TileRecord> busy;
  // The channel equals the place, so "cancel D 8" also tells which tile was dropped. The expected
  // list runs from 8 down to 4, as tiles are removed from the end.
  for (int32_t place = 0; place < 9; ++place) busy[place] = Busy("D", place);
  Fill(9, busy);
  grid.DisModeChange_Extend(4);
  EXPECT_EQ(Places(), (std::vector<int32_t>{0, 1, 2, 3}));
  EXPECT_EQ(mainView.calls, (QStringList{"cancel D 8", "cancel D 7", "cancel D 6", "cancel D 5", "cancel D 4"}));
}

TEST_F(TileGridTest, TheLargeCellsGoToTheFirstAndTheSixthKeptTile) {
  Fill(16, {{3, Busy("A", 0)}, {7, Busy("A", 1)}});
  grid.DisModeChange_Extend(6);
  // Place 3 is the first busy tile and so takes cell 0, the 600 x 400 one.
  EXPECT_EQ(At(3).frame, Layouts()[2].cells[0]);
  std::map<int32_t, TileRecord> busy;
  // Seven busy tiles fit into mode 13, so all are kept. Counting 1, 3, 4, 6, 8, 10, the sixth is
  // place 10, which takes the sixth cell, the large one.
  for (int32_t place : {1, 3, 4, 6, 8, 10, 12}) busy[place] = Busy("B", place);
  Fill(16, busy);
  grid.DisModeChange_Extend(13);
  EXPECT_EQ(At(10).frame, (Rect{225, 150, 450, 300}));
}

TEST_F(TileGridTest, WithPlaceZeroFreeNoTileIsSelected) {
  Fill(16, {{2, Busy("A", 0)}, {5, Busy("A", 1)}, {9, Busy("B", 3)}});
  // Mode 1 keeps just the first busy tile, place 2. Selection goes to place 0, which no longer
  // exists, so the index is -1 and the player is null.
  grid.DisModeChange_Extend(1);
  EXPECT_EQ(Places(), std::vector<int32_t>{2});
  EXPECT_EQ(grid.GetSelectedPlayerIndex(), -1);
  EXPECT_EQ(grid.GetSelectedPlayer(), nullptr);
}

TEST_F(TileGridTest, AModeOutsideTheSevenTrimsAndLaysNothingOut) {
  Fill(4, {{0, Busy("A", 0)}, {1, Busy("A", 1)}, {3, Busy("A", 3)}});
  const Rect before0 = At(0).frame, before1 = At(1).frame;
  // The number still limits how many tiles stay: busy places 0 and 1 remain and busy place 3 is
  // cancelled. There are no cells for mode 2, so the remaining tiles keep the frames they had.
  grid.DisModeChange_Extend(2);
  EXPECT_EQ(Places(), (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(At(0).frame, before0);
  EXPECT_EQ(At(1).frame, before1);
  EXPECT_EQ(mainView.calls, QStringList{"cancel A 3"});
  grid.DisModeChange_Extend(0);
  EXPECT_TRUE(host.tiles.empty());
  EXPECT_EQ(grid.GetFreePlayer(), nullptr);
  // Starts from an empty grid, to show that a large unknown mode creates no tiles either.
  grid.DisModeChange_Extend(100);
  EXPECT_TRUE(host.tiles.empty());
}

TEST_F(TileGridTest, DoubleClickDoesNothingOnAFreeTileOrInAChosenSingleMode) {
  Fill(4, {{1, Busy("A", 0)}});
  grid.DoubleClick(0);
  EXPECT_EQ(grid.GetDisplayMode(), 4);
  // Mode 1 chosen this way keeps the busy tile at place 1 but stores no view to go back to, so a
  // double click on it changes nothing.
  grid.DisModeChange_Extend(1);
  host.events.clear();
  grid.DoubleClick(1);
  EXPECT_EQ(grid.GetDisplayMode(), 1);
  EXPECT_TRUE(host.events.isEmpty());
}

TEST_F(TileGridTest, SingleViewAndBackRestoresPlacesStreamsAndFrames) {
  // Places 0 and 2 show the same channel, place 1 shows another one and place 3 is free, so
  // entering single view meets all three cases.
  Fill(4, {{0, Busy("A", 0)}, {1, Busy("B", 1)}, {2, Busy("A", 0)}});
  At(1).listening = true;
  // Marks the free tile, whose MAC and type must survive being removed and created again.
  At(3).record.mac = "99-99-99-99-99-99";
  At(3).record.serverType = 7;
  const Rect oldFrame2 = At(2).frame;
  grid.DoubleClick(0);
  EXPECT_EQ(grid.GetDisplayMode(), 1);
  EXPECT_EQ(Places(), (std::vector<int32_t>{0, 2})) << "the tile of the same channel stays";
  EXPECT_EQ(At(0).frame, (Rect{0, 0, 900, 600}));
  // Mode 1 has one cell and place 0 takes it, so the second tile of the channel keeps its old
  // frame.
  EXPECT_EQ(At(2).frame, oldFrame2);
  EXPECT_TRUE(At(0).selected);
  EXPECT_FALSE(At(2).selected);
  // Channel A 0 is not stopped, because the enlarged tile still shows it. The stop goes to the
  // delegate, while the listening tile's audio is switched off through the main view.
  EXPECT_EQ(delegate.calls, QStringList{"db B 1 stop"});
  EXPECT_EQ(mainView.calls, QStringList{"audio B 0"});
  // Free tiles are recorded too; otherwise place 3 could not come back with its MAC and type.
  ASSERT_EQ(grid.singleViewRecords().size(), 4u);
  EXPECT_EQ(grid.singleViewRecords()[3].tag, 3);
  EXPECT_FALSE(grid.singleViewRecords()[3].busy);

  delegate.calls.clear();
  grid.DoubleClick(0);
  EXPECT_EQ(grid.GetDisplayMode(), 4);
  EXPECT_EQ(Places(), (std::vector<int32_t>{0, 1, 2, 3}));
  // Only B 1 is started again, as A 0 kept running throughout.
  EXPECT_EQ(delegate.calls, QStringList{"db B 1 start"});
  EXPECT_EQ(At(1).record, Busy("B", 1));
  EXPECT_EQ(At(3).record.mac, "99-99-99-99-99-99") << "a cleared tile keeps its MAC and type";
  EXPECT_EQ(At(3).record.serverType, 7);
  for (int32_t place = 0; place < 4; ++place) EXPECT_EQ(At(place).frame, Layouts()[1].cells[place]);
  EXPECT_EQ(grid.returnMode(), 4);
  grid.DoubleClick(1);
  EXPECT_EQ(grid.GetDisplayMode(), 1) << "the next double click enters single view again";
}

TEST_F(TileGridTest, ARestoreRightAfterAModeChangeInSingleViewNeedsTwoRecords) {
  Fill(4, {{0, Busy("A", 0)}});
  grid.DoubleClick(0);
  // Choosing mode 1 here gives up the way back: the double click that follows stays in mode 1 and
  // does not return to mode 4.
  grid.DisModeChange_Extend(1);  // the toolbar's mode 1 while in single view
  grid.DoubleClick(0);
  EXPECT_EQ(grid.GetDisplayMode(), 1);
}

TEST_F(TileGridTest, DraggingOntoAnotherTileSwapsOnlyTheFrames) {
  Fill(4, {{0, Busy("A", 0)}, {3, Busy("A", 3)}});
  const Rect cell0 = At(0).frame, cell3 = At(3).frame;
  // The dragged tile is the selected one, place 0. The point (10, 310) lies in its own cell {0,
  // 300, 450, 300}, so nothing is swapped.
  EXPECT_FALSE(grid.DropAt({10, 310})) << "dropped on itself";
  EXPECT_FALSE(grid.DropAt({-5, -5})) << "dropped outside every tile";
  // Cell 3 is {450, 0, 450, 300}, so (900, 0) is exactly its corner: 450 + 450 = 900. Right and
  // lower edges count as inside.
  EXPECT_TRUE(grid.DropAt({900, 0})) << "the edges belong to the target";
  EXPECT_EQ(At(0).frame, cell3);
  EXPECT_EQ(At(3).frame, cell0);
  EXPECT_EQ(At(0).remembered, cell3);
  grid.ResizeUI();
  EXPECT_EQ(At(0).frame, cell0) << "the next layout puts tiles back by place";
}

TEST_F(TileGridTest, ClosingATileCancelsOnlyTheLastViewOfItsChannel) {
  Fill(4, {{0, Busy("A", 0)}, {1, Busy("A", 0)}, {2, Busy("A", 2)}});
  // Place 1 still shows A 0, so no delete is sent. Place 2 is the only tile with A 2, so closing
  // it sends one.
  grid.DeleteChannel(0);
  EXPECT_TRUE(delegate.calls.isEmpty());
  grid.DeleteChannel(2);
  EXPECT_EQ(delegate.calls, QStringList{"delete A 2"});
}

TEST_F(TileGridTest, AtMostOneTileListens) {
  Fill(4, {{0, Busy("A", 0)}, {1, Busy("B", 5)}});
  At(1).listening = true;
  grid.AudioResponse();
  EXPECT_TRUE(At(0).listening);
  EXPECT_FALSE(At(1).listening);
  // The old listener is switched off before the new one is switched on.
  EXPECT_EQ(delegate.calls, (QStringList{"audio B 0", "audio A 1"}));
  delegate.calls.clear();
  // A second call on the same tile works as a toggle and switches its audio off.
  grid.AudioResponse();
  EXPECT_EQ(delegate.calls, QStringList{"audio A 0"});
  EXPECT_FALSE(grid.GetAudioInPlay());
  grid.SingleClick(2);
  At(2).selected = true;
  grid.AudioResponse();
  EXPECT_FALSE(At(2).listening) << "a free tile does not listen";
}

// Without a sound output the selected tile does not listen: its device is
// not asked for audio, and a tile whose output failed later stops its audio.
TEST_F(TileGridTest, ATileThatCannotPlaySoundAsksNoAudio) {
  Fill(4, {{0, Busy("A", 0)}, {1, Busy("B", 5)}});
  At(1).listening = true;
  At(0).soundless = true;
  grid.AudioResponse();
  EXPECT_FALSE(At(0).listening);
  EXPECT_FALSE(At(1).listening) << "the other tile was switched off first";
  EXPECT_EQ(delegate.calls, QStringList{"audio B 0"});
  delegate.calls.clear();
  At(0).soundless = false;
  grid.AudioResponse();
  ASSERT_EQ(delegate.calls, QStringList{"audio A 1"});
  delegate.calls.clear();
  // A failure report alone sends nothing. The device is told to stop only once the tile itself has
  // given up listening, as the next steps show.
  grid.AudioOutputFailed(0);
  EXPECT_TRUE(delegate.calls.isEmpty()) << "the tile still listens";
  At(0).listening = false;  // its output could not be opened
  grid.AudioOutputFailed(0);
  grid.AudioOutputFailed(3);  // no tile there
  EXPECT_EQ(delegate.calls, QStringList{"audio A 0"});
}

// A tile that leaves out one of the media calls does not compile.
TEST(GridTileMedia, ATileMustTakeEachMediaCall) {
  static_assert(mediatest::MustTakeEveryMediaCall<FakeGridTileCalls>);
  SUCCEED();
}

TEST_F(TileGridTest, MediaGoesToEveryTileOfTheChannelAudioOnlyToListeners) {
  // Place 2 has a device whose id merely begins with "12", and place 3 has the right device on
  // another channel; neither may receive anything sent to 12 on channel 0.
  Fill(4, {{0, Busy("12", 0)}, {1, Busy("12", 0)}, {2, Busy("123", 0)}, {3, Busy("12", 1)}});
  At(1).listening = true;
  const uint8_t bytes[4] = {};
  grid.OnVideoFrame(device::VideoFrame::Make(0, bytes, 4, 0, true, 0).OfDevice("12"));
  grid.OnVideoFormat(device::VideoFormat(0, 352, 288).OfDevice("12"));
  grid.OnAudioFormat(mediatest::ByteRateFormat(0, 16000).OfDevice("12"));
  grid.OnAudioBlock(device::AudioBlock::Make(0, bytes, 0).OfDevice("12"));
  grid.OnChannelState("12", 0, 2);
  EXPECT_EQ(At(0).videoFrames, 1);
  EXPECT_EQ(At(1).videoFrames, 1);
  EXPECT_EQ(At(2).videoFrames, 0);
  EXPECT_EQ(At(3).videoFrames, 0);
  EXPECT_EQ(At(0).videoFormats, 1);
  EXPECT_EQ(At(1).videoFormats, 1);
  EXPECT_EQ(At(2).videoFormats + At(3).videoFormats, 0);
  EXPECT_EQ(At(0).audioFormats + At(0).audioFrames, 0);
  EXPECT_EQ(At(1).audioFormats, 1);
  EXPECT_EQ(At(1).audioFrames, 1);
  EXPECT_EQ(At(1).state, 2);
  // The state was sent for channel 0, so the tile on channel 1 still holds -1.
  EXPECT_EQ(At(3).state, -1);
  EXPECT_TRUE(grid.IsDevicePlaying("123", 0));
  EXPECT_FALSE(grid.IsDevicePlaying("1", 0)) << "a UUID that begins another is another device";
  // The list has one entry per tile, not per channel: places 0 and 1 both give {"12", 0}.
  EXPECT_EQ(grid.GetPlayerChannelArray("12"), (ChannelPairs{{"12", 0}, {"12", 0}, {"12", 1}}));
}

TEST_F(TileGridTest, LeavingThePageKeepsTilesAndDestroyingItRemovesThem) {
  Fill(4, {{0, Busy("A", 0)}, {2, Busy("B", 1)}});
  At(2).listening = true;
  grid.PageChangeResponse();
  EXPECT_TRUE(At(0).released);
  EXPECT_FALSE(At(1).released) << "free tiles have nothing to release";
  EXPECT_EQ(At(2).record, Busy("B", 1));
  At(2).listening = true;
  grid.ReleaseAllResource();
  EXPECT_TRUE(host.tiles.empty());
  // Covers both steps together: the tile was listening before each, yet the delegate gets one
  // audio stop in total.
  EXPECT_EQ(delegate.calls, QStringList{"audio B 0"});
}

TEST_F(TileGridTest, SnapshotAndRecordActOnTheSelectedBusyTile) {
  Fill(4, {{0, Busy("A", 0)}});
  grid.CaptureResponse();
  grid.RecordResponse();
  EXPECT_EQ(At(0).captures, 1);
  EXPECT_TRUE(At(0).recording);
  grid.SingleClick(1);
  // The selected flags are moved by hand, so the check on a free selected tile does not depend on
  // how the click moves them.
  At(0).selected = false;
  At(1).selected = true;
  grid.CaptureResponse();
  grid.RecordResponse();
  EXPECT_EQ(At(1).captures, 0);
  EXPECT_FALSE(At(1).recording);
}

TEST_F(TileGridTest, TileRecordsListEveryTileInPlaceOrder) {
  Fill(4, {{1, Busy("A", 2)}});
  // Free tiles appear here as empty records, so the index equals the place in this full grid.
  // GetPlayerChannelArray below leaves them out and returns just the busy tile's pair.
  const std::vector<TileRecord> records = grid.GetPlayerChannelContentNull();
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0], TileRecord{});
  EXPECT_EQ(records[1], Busy("A", 2));
  EXPECT_EQ(grid.GetPlayerChannelArray(), (ChannelPairs{{"A", 2}}));
  EXPECT_EQ(grid.GetFreePlayer(), &At(0));
  grid.ChoosePlayChannel(1, nullptr);
  EXPECT_EQ(delegate.calls, QStringList{"choose A 2"});
}

}  // namespace

namespace {

// A main view that, like the real one, keeps a stream some tile still shows.
class GuardedMainView : public FakeMainView {
 public:
  const TileGrid* grid = nullptr;
  void CancelLive(const QString& uuid, int32_t channel) override {
    // Asks the grid at the very moment of the call whether some tile still shows the channel. A
    // cancel sent before the tile's record is cleared is therefore written down as "kept" and
    // fails the test.
    calls << QStringLiteral("%1 %2 %3").arg(grid->IsDevicePlaying(uuid, channel) ? "kept" : "cancel", uuid).arg(channel);
  }
};

// Leads deletes and stops into the same CancelLive that the grid calls directly, so cancels from
// all routes end up in one list. Starts are ignored, and mainView must be set before the first
// call.
class GuardedDelegate : public VideoViewManagerDelegate {
 public:
  GuardedMainView* mainView = nullptr;
  void VideoViewManagerDelegate_DeleteChannel(const QString& uuid, int32_t channel) override {
    mainView->CancelLive(uuid, channel);
  }
  void VideoViewManagerDelegate_DB_Channel(const QString& uuid, int32_t channel, bool start) override {
    if (!start) mainView->CancelLive(uuid, channel);
  }
};

TEST(TileGridCancelTest, EveryCancelLeavesAfterItsTileStoppedShowingTheChannel) {
  FakeGridHost host;
  TileGrid grid(host);
  GuardedMainView mainView;
  GuardedDelegate delegate;
  mainView.grid = &grid;
  delegate.mainView = &mainView;
  grid.setSize({900, 600});
  grid.setMainView(&mainView);
  grid.setDelegate(&delegate);
  grid.DisModeChange_Extend(9);
  for (int32_t place = 0; place < 9; ++place) host.tiles.at(place)->record = Busy("D", place);
  // Each step cancels by another route: mode 8 drops place 8 (1 cancel), single view of place 0
  // stops places 1 to 7 (7 cancels), and closing place 0 deletes its channel (1 cancel).
  grid.DisModeChange_Extend(8);
  grid.DoubleClick(0);
  grid.DeleteChannel(0);
  EXPECT_EQ(host.tiles.at(0)->record.channel, -1) << "the closed tile is clear";
  for (const QString& call : mainView.calls) EXPECT_TRUE(call.startsWith("cancel")) << call.toStdString();
  // 1 + 7 + 1 = 9. Without this count, the loop above would also pass on an empty list.
  EXPECT_EQ(mainView.calls.size(), 9);
}

}  // namespace
