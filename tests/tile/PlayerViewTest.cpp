// The tile view on the offscreen platform: layout, identity, states, mouse,
// buttons, pictures, snapshots and recording with its 5-second check.
#include "../audio/AudioService.h"
#include "ClipJudge.h"
#include "ClipsFinished.h"
#include "EngineProbe.h"
#include "FileSizeLimit.h"
#include "GstreamerPictures.h"
#include "H264Fixture.h"
#include "MediaTools.h"
#include "ProcessStateGuard.h"
#include "StallingDisk.h"
#include "TestEnvironment.h"
#include "audio/TileAudio.h"
#include "media/CVideoFormatConvert.h"
#include "platform/ImageView.h"
#include "platform/LocalSettings.h"
#include "platform/ManualScheduler.h"
#include "platform/RecordingAlertPresenter.h"
#include "platform/TextFormat.h"
#include "platform/ViewFrame.h"
#include "tile/DecodeEngine.h"
#include "tile/PictureWatch.h"
#include "tile/Player_UI.h"
#include "tile/TileCaptionLabel.h"
#include "tile/TilePaths.h"
#include "ui/GlobalFunctions.h"
#include "ui/TileState.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <string>
#include <thread>

using platform::Rect;
using platform::ViewFrame;

namespace {

constexpr int64_t kPlayerBase = 10'000'000;
constexpr int64_t kPlayerStep = 40'000;
const Rect kFrame{0, 0, 352, 288};

class Holder : public PLAYERMESSAGE {
 public:
  std::vector<std::string> calls;
  std::vector<int64_t> timeStamps;
  std::vector<int32_t> indexes;
  bool indexOnMainThread = true;
  bool wantsTimeStamps = false;

  void SingleClick(int32_t tag) override { calls.push_back("single " + std::to_string(tag)); }
  void DoubleClick(int32_t tag) override { calls.push_back("double " + std::to_string(tag)); }
  void DeleteChannel(int32_t tag) override { calls.push_back("delete " + std::to_string(tag)); }
  void ChoosePlayChannel(int32_t tag, BaseNSButton*) override { calls.push_back("choose " + std::to_string(tag)); }
  void PlayBackIndexFeedback(int32_t index) override {
    indexOnMainThread = indexOnMainThread && QThread::currentThread() == qApp->thread();
    indexes.push_back(index);
  }
  bool RespondsToPlayBackTimeStampFeedback() const override { return wantsTimeStamps; }
  bool GetDwellState() override { return dwell; }
  bool dwell = false;
  void PlayBackTimeStampFeedback(int64_t ts) override { timeStamps.push_back(ts); }
};


// The system's conversion of the fixture's picture (the 24-bit bottom-up
// bitmap a snapshot holds), turned upright.
QImage SystemConversion(const H264Fixture& f, size_t index) {
  std::vector<uint8_t> bgr(size_t(f.width) * f.height * 3);
  media::CVideoFormatConvert convert;
  convert.InitTables();
  const uint8_t* y = f.Picture(index);
  const uint8_t* u = y + qsizetype(f.width) * f.height;
  const uint8_t* v = u + qsizetype(f.width) * f.height / 4;
  convert.Yuv420ToRgb24(y, f.width, u, f.width / 2, v, f.width / 2, bgr.data(), f.width, f.height);
  const QImage bottomUp(bgr.data(), f.width, f.height, qsizetype(f.width) * 3, QImage::Format_BGR888);
  return bottomUp.mirrored(false, true).convertToFormat(QImage::Format_RGB32);
}

class PlayerView : public ::testing::Test {
 protected:
  void SetUp() override {
    Player_UI::SetTimerPeriods(20, 20);
    Player_UI::SetFreeSpaceSource([](const QString&) { return int64_t(100000); });
    clock = std::make_shared<TestClock>();
    tile = std::make_unique<Player_UI>(kFrame, 7, "00-11-22-33-44-55", clock);
    tile->setDelegate(&holder);
    tile->show();
  }
  void TearDown() override {
    tile.reset();
    GlobalFunctions::SetParentPoint(nullptr);
    Player_UI::SetFreeSpaceSource(nullptr);
  }
  void Assign(const QString& uuid = "1234567") {
    tile->SetPlayerChannel(0, "Hall");
    tile->SetPlayerMAC("00-11-22-33-44-55");
    tile->SetPlayerServerType(6);
    tile->SetPlayerUUID(uuid);
    tile->UpdatePlayerState(2);
  }
  // Feeds frames one by one and lets the tile show each.
  void Feed(size_t first, size_t last) {
    for (size_t i = first; i <= last; ++i) {
      const AccessUnit& u = fixture.units[i];
      tile->OnVideoFrame(device::VideoFrame::Make(0, reinterpret_cast<const uint8_t*>(u.bytes.constData()), static_cast<int>(u.bytes.size()),
                        kPlayerBase + int64_t(i) * kPlayerStep, u.key, static_cast<int32_t>(i)));
      ASSERT_TRUE(QTest::qWaitFor([&] { return tile->imageView()->picture().timeStamp == kPlayerBase + int64_t(i) * kPlayerStep; },
                                  20000))
          << "frame " << i;
    }
  }
  QStringList Clips() const {
    return QDir(root + "/Documents/RECORD/1234567/0").entryList({"*.mp4"}, QDir::Files, QDir::Name);
  }
  QColor EdgeColour() { return tile->grab().toImage().pixelColor(0, 144); }

  ProcessStateGuard state{{.root = "player", .manualClock = false}};
  const QString root = state.root();
  platform::RecordingAlertPresenter* alerts = state.alerts();
  std::shared_ptr<TestClock> clock;
  std::unique_ptr<Player_UI> tile;
  Holder holder;
  H264Fixture fixture = H264Fixture::Load("cif", 352, 288);
};

}  // namespace

TEST_F(PlayerView, CreationLayoutAndIdentity) {
  EXPECT_EQ(tile->tag(), 7);
  EXPECT_EQ(tile->GetPlayerUUID(), "nil");
  EXPECT_EQ(tile->GetPlayerChannel(), -1);
  EXPECT_EQ(tile->GetPlayerMAC(), "00-00-00-00-00-00") << "the MAC argument is not kept";
  EXPECT_EQ(tile->GetServerType(), 0);
  EXPECT_EQ(ViewFrame::frame(tile->imageView()), (Rect{3, 3, 346, 282}));
  EXPECT_EQ(ViewFrame::frame(tile->deleteButton()), (Rect{316, 0, 30, 30}));
  EXPECT_EQ(ViewFrame::frame(tile->playButton()), (Rect{286, 0, 30, 30}));
  EXPECT_EQ(ViewFrame::frame(tile->channelLabel()), (Rect{2, 262, 348, 20}));
  EXPECT_EQ(ViewFrame::frame(tile->stateLabel()), (Rect{252, 262, 100, 20}));
  EXPECT_EQ(ViewFrame::frame(tile->centerInfoLabel()), (Rect{1, 114, 350, 30}));
  EXPECT_TRUE(tile->deleteButton()->isHidden());
  EXPECT_TRUE(tile->playButton()->isHidden());
  EXPECT_TRUE(tile->channelLabel()->isHidden());
  EXPECT_TRUE(tile->centerInfoLabel()->isHidden());

  tile->setNewFrame({10, 10, 200, 100});
  EXPECT_EQ(ViewFrame::frame(tile->imageView()), (Rect{3, 3, 194, 94}));
  EXPECT_EQ(ViewFrame::frame(tile->centerInfoLabel()), (Rect{1, 30, 198, 20}));
  EXPECT_EQ(tile->GetMoveBeforeRect(), (Rect{10, 10, 200, 100}));

  tile->SetPlayerChannel(0, "Hall");
  const QString caption = platform::TextFormat::fill(GlobalFunctions::GetLocalString("MediaPlayer_CH"), {"Hall", 1});
  EXPECT_EQ(tile->channelLabel()->stringValue(), caption);
  EXPECT_FALSE(tile->channelLabel()->isHidden());
  tile->SetPlayerChannel(-1, "Other");
  EXPECT_EQ(tile->GetPlayerDeviceName(), "Other");
  EXPECT_EQ(tile->channelLabel()->stringValue(), caption) << "channel -1 leaves the label";
}

TEST_F(PlayerView, StatesShowWhatTheyMean) {
  Assign();
  struct Case { int state; bool imageShown; const char* message; };
  const std::vector<Case> cases = {{1, false, "MediaPlayer_No_Authority"}, {2, true, nullptr},
                                   {3, false, "MediaPlayer_NetWork_Error"}, {2, true, nullptr},
                                   {4, false, "MediaPlayer_OffLine"}};
  for (const Case& c : cases) {
    tile->UpdatePlayerState(c.state);
    EXPECT_EQ(tile->imageView()->isHidden(), !c.imageShown) << c.state;
    EXPECT_EQ(tile->centerInfoLabel()->isHidden(), c.message == nullptr) << c.state;
    if (c.message) {
      EXPECT_EQ(tile->centerInfoLabel()->stringValue(), GlobalFunctions::GetLocalString(c.message));
    }
  }
  // 5, 7 and unknown states change nothing visible.
  for (int state : {5, 7, 8, -1, 100}) {
    tile->UpdatePlayerState(state);
    EXPECT_FALSE(tile->centerInfoLabel()->isHidden()) << state;
    EXPECT_EQ(tile->GetPlayerChannel(), 0) << state;
  }
  for (int clear : {0, 6}) {
    Assign();
    tile->UpdatePlayerState(clear);
    EXPECT_EQ(tile->GetPlayerUUID(), "nil");
    EXPECT_EQ(tile->GetPlayerChannel(), -1);
    EXPECT_EQ(tile->GetPlayerDeviceName(), "");
    EXPECT_EQ(tile->GetPlayerMAC(), "00-11-22-33-44-55") << "kept";
    EXPECT_EQ(tile->GetServerType(), 6) << "kept";
    EXPECT_TRUE(tile->channelLabel()->isHidden());
    EXPECT_TRUE(tile->centerInfoLabel()->isHidden());
    EXPECT_TRUE(tile->imageView()->isHidden());
  }
}

TEST_F(PlayerView, ClicksSelectAndReport) {
  QTest::mouseClick(tile.get(), Qt::LeftButton, {}, QPoint(100, 88));
  EXPECT_EQ(holder.calls, std::vector<std::string>{"single 7"});
  EXPECT_TRUE(tile->GetSeleted());
  EXPECT_TRUE(tile->deleteButton()->isHidden()) << "a free tile shows no delete button";
  EXPECT_EQ(tile->clickPoint(), (platform::Point{100, 200})) << "in the tile's own unflipped points";
  EXPECT_EQ(EdgeColour(), QColor(Qt::red));
  tile->SetSeleted(false);
  EXPECT_EQ(EdgeColour(), QColor(Qt::white));

  Assign();
  QTest::mouseClick(tile.get(), Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_FALSE(tile->deleteButton()->isHidden());
  holder.calls.clear();
  QTest::mouseClick(tile->deleteButton(), Qt::LeftButton);
  EXPECT_EQ(holder.calls, std::vector<std::string>{"delete 7"});
  EXPECT_TRUE(tile->deleteButton()->isHidden());
  EXPECT_EQ(tile->GetPlayerUUID(), "nil");
}

TEST_F(PlayerView, DoubleClickIsReportedUnlessTheHolderSaysTheDwellTourRuns) {
  QTest::mouseDClick(tile.get(), Qt::LeftButton, {}, QPoint(50, 50));
  EXPECT_EQ(std::count(holder.calls.begin(), holder.calls.end(), "double 7"), 1);
  holder.dwell = true;
  holder.calls.clear();
  QTest::mouseDClick(tile.get(), Qt::LeftButton, {}, QPoint(50, 50));
  EXPECT_EQ(std::count(holder.calls.begin(), holder.calls.end(), "double 7"), 0) << "the dwell tour runs";
  tile->setDelegate(nullptr);
  QTest::mouseDClick(tile.get(), Qt::LeftButton, {}, QPoint(50, 50));
}

TEST_F(PlayerView, WithoutMouseSupportNothingReachesTheHolder) {
  Assign();
  tile->setSupportMouse(false);
  QTest::mouseClick(tile.get(), Qt::LeftButton, {}, QPoint(10, 10));
  QTest::mouseDClick(tile.get(), Qt::LeftButton, {}, QPoint(10, 10));
  tile->deleteButton()->show();
  QTest::mouseClick(tile->deleteButton(), Qt::LeftButton);
  tile->playButton()->show();
  QTest::mouseClick(tile->playButton(), Qt::LeftButton);
  EXPECT_TRUE(holder.calls.empty());
  EXPECT_FALSE(tile->GetSeleted());
  tile->setSupportMouse(true);
  QTest::mouseClick(tile->playButton(), Qt::LeftButton);
  EXPECT_EQ(holder.calls, std::vector<std::string>{"choose 7"});
}

TEST_F(PlayerView, PicturesShowUprightAndReportOnTheMainThread) {
  Assign();
  holder.wantsTimeStamps = true;
  // A view of exactly the picture's size: the picture lands pixel for pixel.
  tile->setNewFrame({0, 0, 352 + 2 * Player_UI::kInset, 288 + 2 * Player_UI::kInset});
  ASSERT_EQ(tile->imageView()->deviceSize(), QSize(352, 288));
  Feed(0, 6);
  const QImage expected = SystemConversion(fixture, 6);
  const QImage shown = tile->imageView()->uprightImage();
  ASSERT_EQ(shown.size(), QSize(352, 288));
  EXPECT_EQ(shown.format(), QImage::Format_RGB32);
  EXPECT_TRUE(shown == expected) << "the shown picture is the system conversion, upright";
  const QImage screen = tile->imageView()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_TRUE(screen == expected) << "and so is every pixel on screen";
  EXPECT_EQ(holder.timeStamps.back(), kPlayerBase + 6 * kPlayerStep);
  ASSERT_TRUE(QTest::qWaitFor([&] { return holder.indexes.size() == 2; }));
  EXPECT_EQ(holder.indexes, (std::vector<int32_t>{0, 6}));
  EXPECT_TRUE(holder.indexOnMainThread);
}

TEST_F(PlayerView, PicturesAreMadeAtTheSizeTheyAreShownAndDrawnOneToOne) {
  Assign();
  // Each pixel is the picture's pixel nearest the centre of its area,
  // whether the view is smaller or larger than the picture.
  const auto expectNearest = [&](const QImage& shown, size_t index) {
    const QImage expected = SystemConversion(fixture, index);
    for (int y = 0; y < shown.height(); y += 7)
      for (int x = 0; x < shown.width(); x += 5)
        ASSERT_EQ(shown.pixel(x, y), expected.pixel((2 * x + 1) * 352 / (2 * shown.width()),
                                                    (2 * y + 1) * 288 / (2 * shown.height())))
            << shown.width() << "x" << shown.height() << " at " << x << "," << y;
  };
  ASSERT_EQ(tile->imageView()->deviceSize(), QSize(346, 282));
  Feed(0, 3);
  EXPECT_FALSE(tile->imageView()->picture().planar.IsNull()) << "about the picture's size: its planes, converted while painting";
  const QImage small = tile->imageView()->uprightImage();
  ASSERT_EQ(small.size(), QSize(346, 282));
  expectNearest(small, 3);
  EXPECT_TRUE(tile->imageView()->grab().toImage().convertToFormat(QImage::Format_RGB32) == small) << "drawn 1:1";
  // Larger than the picture: made at the picture's size and widened while
  // painting, each pixel on screen again the nearest picture pixel, also
  // for a part of the view painted at an offset.
  tile->setNewFrame({0, 0, 806, 606});
  Feed(4, 5);
  EXPECT_EQ(tile->imageView()->uprightImage().size(), QSize(352, 288));
  EXPECT_TRUE(tile->imageView()->uprightImage() == SystemConversion(fixture, 5));
  const QImage large = tile->imageView()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(large.size(), QSize(800, 600));
  expectNearest(large, 5);
  const QRect part(131, 77, 403, 299);
  const QImage piece = tile->imageView()->grab(part).toImage().convertToFormat(QImage::Format_RGB32);
  EXPECT_TRUE(piece == large.copy(part)) << "a part painted alone";
  // Wider but lower than the picture: narrowed in height while converted,
  // widened while painting.
  tile->setNewFrame({0, 0, 606, 206});
  Feed(6, 6);
  EXPECT_EQ(tile->imageView()->uprightImage().size(), QSize(352, 200));
  expectNearest(tile->imageView()->grab().toImage().convertToFormat(QImage::Format_RGB32), 6);
  // Much smaller than the picture: an image made on the decode thread at
  // the view's size, copied 1:1; wide but very low: an image narrowed in
  // height, widened while painting.
  size_t next = 7;
  for (const QSize view : {QSize(150, 100), QSize(700, 40)}) {
    tile->setNewFrame({0, 0, view.width() + 2 * Player_UI::kInset, view.height() + 2 * Player_UI::kInset});
    Feed(next, next + 1);
    next += 2;
    ASSERT_TRUE(tile->imageView()->picture().planar.IsNull()) << view.width() << "x" << view.height();
    EXPECT_EQ(tile->imageView()->uprightImage().size(), QSize(std::min(view.width(), 352), view.height()));
    const QImage screen = tile->imageView()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(screen.size(), view);
    expectNearest(screen, next - 1);
  }
}

// The channel and state labels lie over the picture and are repainted with
// every picture; their text is laid out once per change, not per paint.
TEST_F(PlayerView, CaptionsOverThePictureAreLaidOutOncePerText) {
  Assign();
  auto* channel = qobject_cast<TileCaptionLabel*>(tile->channelLabel());
  ASSERT_NE(channel, nullptr);
  Feed(0, 0);
  tile->grab();
  const int before = channel->layouts();
  EXPECT_EQ(before, 1);
  for (size_t i = 1; i <= 5; ++i) {
    Feed(i, i);
    tile->grab();  // paints the picture and the captions over it
  }
  EXPECT_EQ(channel->layouts(), before) << "five paints, no new layout";
  tile->SetPlayerChannel(1, "Gate");
  tile->grab();
  EXPECT_EQ(channel->layouts(), before + 1);
  const QImage with = tile->grab(channel->geometry()).toImage();
  channel->hide();
  const QImage without = tile->grab(channel->geometry()).toImage();
  channel->show();
  EXPECT_NE(with, without) << "the text is drawn";
}

// A live tile whose pictures stop while its link is up says so in its state
// text a few seconds on, and no more once a picture comes; a state that
// says why no picture comes ends the watch, and a hidden or playback tile
// is not watched.
TEST_F(PlayerView, PicturesThatStopAreToldUntilOneComesAgain) {
  platform::ManualScheduler watchClock;
  platform::Scheduler::setCurrent(&watchClock);
  tile = std::make_unique<Player_UI>(kFrame, 7, "00-11-22-33-44-55", clock);
  platform::Scheduler::setCurrent(nullptr);
  tile->setDelegate(&holder);
  tile->show();
  const QString noPicture = GlobalFunctions::GetLocalString("MediaPlayer_No_Picture");
  const auto told = [&] { return tile->stateLabel()->stringValue().contains(noPicture); };
  const auto quiet = [&](int64_t ms) { watchClock.advance(ms); };
  Assign();
  Feed(0, 3);
  quiet(tile::PictureWatch::kQuietMs - tile::PictureWatch::kCheckMs);
  EXPECT_FALSE(told()) << "not yet a few seconds";
  quiet(tile::PictureWatch::kCheckMs);
  EXPECT_TRUE(told());
  EXPECT_TRUE(tile->PicturesStalled());
  Feed(4, 4);
  EXPECT_FALSE(told()) << "a picture came";

  struct Case {
    const char* name;
    bool playBack;
    std::function<void()> then;
    bool watched;
  };
  const std::vector<Case> cases = {
      {"allowed again", false, [&] { tile->UpdatePlayerState(TileState::kAllowed); }, true},
      {"requested", false, [&] { tile->UpdatePlayerState(TileState::kRequesting); }, true},
      {"the link lost", false, [&] { tile->UpdatePlayerState(TileState::kNetworkError); }, false},
      {"the device off line", false, [&] { tile->UpdatePlayerState(TileState::kOffline); }, false},
      {"no right", false, [&] { tile->UpdatePlayerState(TileState::kNoRight); }, false},
      {"hidden", false, [&] { tile->hide(); }, false},
      {"a playback tile", true, [] {}, false},
      {"cleared", false, [&] { tile->UpdatePlayerState(TileState::kClear); }, false},
  };
  size_t frame = 5;
  for (const Case& c : cases) {
    tile->show();
    tile->setPlayBack(c.playBack);
    Assign();
    Feed(frame, frame);  // a picture not shown before
    ++frame;
    c.then();
    quiet(2 * tile::PictureWatch::kQuietMs);
    EXPECT_EQ(tile->PicturesStalled(), c.watched) << c.name;
    EXPECT_EQ(told(), c.watched) << c.name;
  }
  tile.reset();  // its watch runs on the clock of this test
}

TEST_F(PlayerView, PicturesOfAStoppedStreamAreDropped) {
  Assign();
  Feed(0, 0);
  const AccessUnit& u = fixture.units[1];
  tile->OnVideoFrame(device::VideoFrame::Make(0, reinterpret_cast<const uint8_t*>(u.bytes.constData()), static_cast<int>(u.bytes.size()),
                    kPlayerBase + kPlayerStep, false, 6));
  // Wait for the decode thread without running the event loop: its picture stays queued.
  for (int i = 0; i < 2000 && tile->engine().LastFrameTimeStamp() != kPlayerBase + kPlayerStep; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  ASSERT_EQ(tile->engine().LastFrameTimeStamp(), kPlayerBase + kPlayerStep);
  tile->UpdatePlayerState(0);
  holder.indexes.clear();
  QTest::qWait(50);
  EXPECT_FALSE(tile->imageView()->hasPicture());
  EXPECT_TRUE(holder.indexes.empty()) << "a feedback of an ended stream is dropped";
}

TEST_F(PlayerView, SnapshotFlashesAndWritesTheNextPicture) {
  Assign();
  Feed(0, 0);
  tile->CaptureBitmap();
  platform::ImageView* flash = tile->flashImage();
  ASSERT_NE(flash, nullptr);
  // The flash is a picture, drawn over the whole tile.
  ASSERT_NE(flash->image(), nullptr) << "the flash's image is missing";
  EXPECT_EQ(flash->geometry(), tile->rect());
  QImage drawn(flash->size(), QImage::Format_ARGB32);
  drawn.fill(Qt::transparent);
  flash->render(&drawn, {}, {}, QWidget::RenderFlags());
  for (const QPoint at : {QPoint(1, 1), drawn.rect().center(), QPoint(drawn.width() - 2, drawn.height() - 2)})
    EXPECT_GT(qAlpha(drawn.pixel(at)), 64) << "nothing of the flash at " << at.x() << "," << at.y();
  ASSERT_TRUE(QTest::qWaitFor([&] { return tile->flashImage() == nullptr; }, 2000)) << "the flash closes";
  const QString folder = root + "/Documents/CAPTURE/1234567/";
  EXPECT_TRUE(QDir(folder).entryList(QDir::Files).isEmpty()) << "waits for the next picture";
  Feed(1, 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return QDir(folder).entryList(QDir::Files).size() == 1; }, 2000));
  const QString name = QDir(folder).entryList(QDir::Files).front();
  EXPECT_TRUE(tile->GetCapturePath().startsWith(folder + "Cam1_"));
  EXPECT_TRUE(name.startsWith("Cam1_") && name.endsWith(".png")) << name.toStdString();
  QImage image(folder + name);
  EXPECT_EQ(image.size(), QSize(352, 288));
}

TEST_F(PlayerView, DeviceUuidThatIsNotDecimalGetsNoFolders) {
  Assign("../../outside");
  Feed(0, 0);
  tile->CaptureBitmap();
  tile->StartRecord();
  Feed(1, 2);
  EXPECT_FALSE(tile->m_bRecording());
  EXPECT_TRUE(tile->GetCapturePath().isEmpty());
  EXPECT_TRUE(tile->RecordFolder().isEmpty());
  EXPECT_FALSE(QDir(root + "/Documents/CAPTURE").exists() && !QDir(root + "/Documents/CAPTURE").isEmpty());
  EXPECT_FALSE(QFileInfo::exists(root + "/outside"));
}

// The clip passes the clip size in the middle of a group of pictures: the
// recording goes on in a new clip at the next key frame (25), the frames
// before it staying in the old clip; consecutive clips repeat no picture and
// lose none, in GStreamer as in ffmpeg.
TEST_F(PlayerView, RecordingMarkRolloverAndTheDiskStop) {
  GSTREAMER_REQUIRED();
  Assign();
  Feed(0, 3);
  tile->StartRecord();
  ASSERT_TRUE(tile->m_bRecording());
  EXPECT_TRUE(tile->stateLabel()->stringValue().contains(QStringLiteral("\u25CFREC")));
  EXPECT_TRUE(tile->isRecordTimerActive());
  Feed(4, 8);
  platform::LocalSettings::SetRecordClipSize(0);  // the clip is too large for the check due now
  tile->Detect();
  platform::LocalSettings::SetRecordClipSize(100);
  EXPECT_TRUE(tile->m_bRecording());
  Feed(9, 59);
  tile->StopRecord();
  EXPECT_FALSE(tile->m_bRecording());
  ASSERT_TRUE(ClipsFinished());
  EXPECT_EQ(tile->stateLabel()->stringValue(), "");
  const QStringList clips = Clips();
  ASSERT_EQ(clips.size(), 2) << clips.join(' ').toStdString();
  const QString folder = root + "/Documents/RECORD/1234567/0/";
  ExpectClipPresents(folder + clips[0], root, {&fixture, 0, 24});
  ExpectClipPresents(folder + clips[1], root, {&fixture, 25, 59});

  // Unknown free space keeps recording; too little stops it with the alert.
  Player_UI::SetFreeSpaceSource([](const QString&) { return int64_t(-1); });
  platform::LocalSettings::SetReserverSize(1000);
  tile->StartRecord();
  QTest::qWait(80);
  EXPECT_TRUE(tile->m_bRecording());
  EXPECT_TRUE(alerts->shown().isEmpty());
  Player_UI::SetFreeSpaceSource([](const QString&) { return int64_t(999); });
  ASSERT_TRUE(QTest::qWaitFor([&] { return !tile->m_bRecording(); }, 2000));
  ASSERT_EQ(alerts->shown().size(), 1);
  EXPECT_EQ(alerts->current().message, GlobalFunctions::GetLocalString("MediaPlayer_NoDiskSpace"));
  EXPECT_FALSE(tile->isRecordTimerActive());
  EXPECT_EQ(tile->stateLabel()->stringValue(), "");
  alerts->answer(1);

  // Begun with too little room, the recording stops at its first check:
  // the writer measured the free space as the clip opened.
  tile->StartRecord();
  ASSERT_TRUE(tile->m_bRecording());
  tile->engine().Recorder().WaitUntilWritten();
  tile->Detect();
  EXPECT_FALSE(tile->m_bRecording());
  EXPECT_EQ(alerts->shown().size(), 2);
}

// The record disk stalls (a frozen file system) when the record key is
// pressed: the key, the frames and the 5-second checks go on at once, the
// window never waits for the disk, and once the disk answers the clip holds
// every frame from the key frame before the key press on. Its creation time
// is the second its name gives, however long the disk took (the names of
// the next seconds are taken here, so the clip is named after a later one).
TEST_F(PlayerView, TheRecordKeyOnAStalledDiskLeavesTheWindowAndKeepsEveryFrame) {
  GSTREAMER_REQUIRED();
  Assign();
  const QString folder = root + "/Documents/RECORD/1234567/0/";
  const int64_t now = int64_t(std::time(nullptr));
  ASSERT_TRUE(QDir().mkpath(folder));
  QStringList taken;
  for (int64_t second = now; second < now + 5; ++second) {
    QFile file(folder + QString::number(second) + ".mp4");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    taken << file.fileName();
  }
  std::atomic<int> measuredOnMain{0}, measuredElsewhere{0};
  const QThread* mainThread = QThread::currentThread();
  Player_UI::SetFreeSpaceSource([&](const QString&) {
    ++(QThread::currentThread() == mainThread ? measuredOnMain : measuredElsewhere);
    return int64_t(100000);
  });
  Feed(0, 27);
  StallingDisk disk;
  disk.Stall();
  tile->StartRecord();
  EXPECT_TRUE(tile->m_bRecording());
  EXPECT_TRUE(tile->stateLabel()->stringValue().contains(QStringLiteral("\u25CFREC")));
  Feed(28, 44);  // each picture is shown while the disk says nothing
  tile->Detect();
  tile->Detect();
  EXPECT_EQ(disk.MainThreadCalls(), 0) << "the window waited for the disk";
  EXPECT_EQ(measuredOnMain.load(), 0) << "the free space was asked on the main thread";
  EXPECT_GT(disk.HeldCalls(), 0) << "the writer waits for the disk";
  disk.Answer();
  Feed(45, 59);
  tile->StopRecord();
  ASSERT_TRUE(ClipsFinished());
  EXPECT_EQ(disk.HeldTooLong(), 0);
  EXPECT_GT(measuredElsewhere.load(), 0) << "the writer measured the free space";
  for (const QString& file : taken) QFile::remove(file);
  const QStringList clips = Clips();
  ASSERT_EQ(clips.size(), 1) << clips.join(' ').toStdString();
  ExpectClipPresents(folder + clips[0], root, {&fixture, 25, 59});
  const int64_t named = clips[0].chopped(4).toLongLong();
  EXPECT_GE(named, now + 5);
  EXPECT_EQ(mediatools::CreationTime(folder + clips[0]), named);
}

// A recording stops for good while the record disk stalls: the record key
// pressed to stop, the tile cleared, the tile gone. The stop returns at once
// and makes no disk call on the main thread; the tile can record again at
// once, in a new clip; once the disk answers, each clip holds every frame
// handed over, from its key frame on.
struct StallStop {
  const char* how;
  std::function<void(std::unique_ptr<Player_UI>&)> stop;
  bool recordsAgain = false;
};

TEST_F(PlayerView, ARecordingStoppedOnAStalledDiskReturnsAtOnceAndItsClipIsWholeOnceTheDiskAnswers) {
  const StallStop stops[] = {
      {"the record key", [](std::unique_ptr<Player_UI>& t) { t->StartRecord(); }, true},
      {"the tile cleared", [](std::unique_ptr<Player_UI>& t) { t->UpdatePlayerState(0); }},
      {"the tile gone", [](std::unique_ptr<Player_UI>& t) { t.reset(); }},  // last: no tile after it
  };
  const QString folder = root + "/Documents/RECORD/1234567/0/";
  for (const StallStop& way : stops) {
    SCOPED_TRACE(way.how);
    QDir(folder).removeRecursively();
    Assign();
    Feed(0, 27);
    tile->StartRecord();
    Feed(28, 34);
    tile->engine().Recorder().WaitUntilWritten();  // the clip is open
    StallingDisk disk;
    disk.Stall();
    Feed(35, 44);
    QElapsedTimer stopping;
    stopping.start();
    way.stop(tile);
    EXPECT_LT(stopping.elapsed(), 1000) << "the stop waited for the disk";
    EXPECT_EQ(disk.MainThreadCalls(), 0) << "the window waited for the disk";
    if (tile) {
      EXPECT_FALSE(tile->m_bRecording());
    }
    if (way.recordsAgain) {
      tile->StartRecord();
      EXPECT_TRUE(tile->m_bRecording());
      Feed(45, 54);
      tile->StartRecord();
      EXPECT_FALSE(tile->m_bRecording());
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return disk.HeldCalls() > 0; }, 5000)) << "the writer waits for the disk";
    disk.Answer();
    ASSERT_TRUE(ClipsFinished());
    EXPECT_EQ(disk.HeldTooLong(), 0);
    const QStringList clips = Clips();
    ASSERT_EQ(clips.size(), way.recordsAgain ? 2 : 1) << clips.join(' ').toStdString();
    EXPECT_EQ(mediatools::DecodedFrameCount(folder + clips[0]), 20) << "frames 25..44";
    EXPECT_TRUE(mediatools::FirstPacketIsKey(folder + clips[0]));
    if (way.recordsAgain) {
      EXPECT_EQ(mediatools::DecodedFrameCount(folder + clips[1]), 30) << "frames 25..54, from the key frame before the key";
    }
  }
}

TEST_F(PlayerView, ClearingARecordingListeningTileFinishesEverything) {
  REQUIRE_SOUND_SERVER();  // listening and talk need a sound output and a microphone
  Assign();
  Feed(0, 2);
  tile->StartAudio();
  tile->StartRecord();
  Feed(3, 5);
  EXPECT_TRUE(tile->GetAudioState());
  EXPECT_TRUE(tile->stateLabel()->stringValue().contains(GlobalFunctions::GetLocalString("MediaPlayer_Audio")));
  tile->UpdatePlayerState(0);
  EXPECT_FALSE(tile->m_bRecording());
  EXPECT_FALSE(tile->GetAudioState());
  EXPECT_FALSE(tile->engine().IsDecoding());
  EXPECT_EQ(tile->stateLabel()->stringValue(), "");
  ASSERT_TRUE(ClipsFinished());
  const QStringList clips = QDir(root + "/Documents/RECORD/1234567/0").entryList({"*.mp4"}, QDir::Files);
  ASSERT_EQ(clips.size(), 1);
  EXPECT_EQ(mediatools::DecodedFrameCount(root + "/Documents/RECORD/1234567/0/" + clips.front()), 6);
}

TEST_F(PlayerView, QuittingFinishesTheClip) {
  Assign();
  Feed(0, 3);
  tile->StartRecord();
  Feed(4, 6);
  QMetaObject::invokeMethod(qApp, "aboutToQuit");
  EXPECT_FALSE(tile->m_bRecording());
  ASSERT_TRUE(ClipsFinished());
  EXPECT_EQ(mediatools::DecodedFrameCount(root + "/Documents/RECORD/1234567/0/" + Clips().front()), 7);
}

// A write that fails with room on the disk is told as the write that
// failed, with the system's reason; it is no full disk.
TEST_F(PlayerView, AWriterFailureStopsTheClipAndTellsTheWriteThatFailed) {
  constexpr int64_t kSecond = 1'700'000'000;
  tile::TilePaths::SetNow(kSecond);
  Assign();
  Feed(0, 3);
  // Files of this process may not grow past 64 KB: the clip's writes fail.
  FileSizeLimit limit(64 * 1024);
  ASSERT_TRUE(limit.ok());
  tile->StartRecord();
  ASSERT_TRUE(tile->m_bRecording());
  Feed(4, 40);
  const bool stopped = QTest::qWaitFor([&] { return !tile->m_bRecording(); }, 5000);
  limit.Lift();
  tile::TilePaths::SetNow(-1);
  ASSERT_TRUE(stopped);
  ASSERT_EQ(alerts->shown().size(), 1);
  const QString clip = root + "/Documents/RECORD/1234567/0/" + QString::number(kSecond) + ".mp4";
  EXPECT_EQ(alerts->current().message,
            platform::TextFormat::fill(GlobalFunctions::GetLocalString("MediaPlayer_Record_WriteFailed"),
                                       {QDir::toNativeSeparators(clip), QString::fromLocal8Bit(std::strerror(EFBIG))}));
  EXPECT_EQ(tile->stateLabel()->stringValue(), "");
  EXPECT_FALSE(tile->isRecordTimerActive());
}

// The name of the thread that logged the first line holding a text.
class ThreadOfLogLine {
 public:
  explicit ThreadOfLogLine(const char* text) : m_text(text) {
    s_self = this;
    m_previous = qInstallMessageHandler(&ThreadOfLogLine::Handle);
  }
  ~ThreadOfLogLine() {
    qInstallMessageHandler(m_previous);
    s_self = nullptr;
  }
  std::string Thread() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_thread;
  }

 private:
  static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (ThreadOfLogLine* self = s_self) {
      char name[32] = {};
      pthread_getname_np(pthread_self(), name, sizeof name);
      std::lock_guard<std::mutex> lock(self->m_lock);
      if (self->m_thread.empty() && message.contains(QLatin1String(self->m_text))) self->m_thread = name;
      if (self->m_previous) self->m_previous(type, context, message);
    }
  }
  static inline std::atomic<ThreadOfLogLine*> s_self{nullptr};
  const char* m_text;
  QtMessageHandler m_previous = nullptr;
  std::mutex m_lock;
  std::string m_thread;
};

// The key frame that ends a hold opens the next clip on the recorder's
// writer thread, never inside the frame report; a clip that cannot be
// opened there stops the recording and the operator is told.
TEST_F(PlayerView, TheClipAfterAHoldIsOpenedOnTheWriterThread) {
  Assign();
  const QString folder = root + "/Documents/RECORD/1234567/0";
  tile->StartRecord();
  Feed(0, 4);
  tile->UpdatePlayerState(4);
  ASSERT_TRUE(tile->RecordingHeld());
  ASSERT_TRUE(ClipsFinished());
  ASSERT_TRUE(QDir(folder).removeRecursively());
  QFile inTheWay(folder);  // a file where the clip's folder goes: no clip can be opened
  ASSERT_TRUE(inTheWay.open(QIODevice::WriteOnly));
  inTheWay.close();
  ThreadOfLogLine opener("cannot open clip");
  tile->UpdatePlayerState(2);
  Feed(25, 27);
  tile->engine().Recorder().WaitUntilWritten();
  Feed(28, 29);
  EXPECT_EQ(opener.Thread(), "clip writer");
  ASSERT_TRUE(QTest::qWaitFor([&] { return !tile->m_bRecording(); }, 5000));
  ASSERT_EQ(alerts->shown().size(), 1);
  EXPECT_EQ(alerts->current().message,
            platform::TextFormat::fill(GlobalFunctions::GetLocalString("MediaPlayer_Record_FolderNotMade"),
                                       {QDir::toNativeSeparators(folder)}));
  QFile::remove(folder);
}

// A lost link (network error, offline) finishes the clip at once; the tile
// stays recording and goes on in a new clip at the first key frame once
// video is back, holding nothing from before the outage. Stopped by the
// operator meanwhile, it opens no clip.
TEST_F(PlayerView, ALostLinkFinishesTheClipAndVideoBackGoesOnInANewOneUnlessStopped) {
  Assign();
  const QString folder = root + "/Documents/RECORD/1234567/0/";
  tile->StartRecord();
  Feed(0, 4);
  tile->UpdatePlayerState(4);
  EXPECT_TRUE(tile->m_bRecording());
  EXPECT_TRUE(tile->RecordingHeld());
  tile->StartRecord();  // the operator's record key while the device is away
  EXPECT_FALSE(tile->m_bRecording());
  EXPECT_EQ(tile->stateLabel()->stringValue(), "");
  tile->UpdatePlayerState(2);
  Feed(25, 29);
  ASSERT_TRUE(ClipsFinished());
  ASSERT_EQ(Clips().size(), 1);

  tile->StartRecord();
  Feed(30, 33);
  tile->UpdatePlayerState(3);
  EXPECT_FALSE(tile->isRecordTimerActive());
  EXPECT_TRUE(tile->stateLabel()->stringValue().contains(QStringLiteral("\u25CFREC")));
  ASSERT_TRUE(ClipsFinished());
  ASSERT_EQ(Clips().size(), 2);
  EXPECT_EQ(mediatools::DecodedFrameCount(folder + Clips()[1]), 9) << "frames 25..33, finished while the link is away";
  Feed(34, 36);  // no key frame yet: no clip
  tile->UpdatePlayerState(2);
  Feed(50, 54);
  EXPECT_TRUE(tile->isRecordTimerActive());
  tile->StopRecord();
  ASSERT_TRUE(ClipsFinished());
  const QStringList clips = Clips();
  ASSERT_EQ(clips.size(), 3);
  EXPECT_EQ(mediatools::DecodedFrameCount(folder + clips[0]), 5);
  EXPECT_EQ(mediatools::DecodedFrameCount(folder + clips[2]), 5) << "frames 50..54 only";
  EXPECT_TRUE(mediatools::FirstPacketIsKey(folder + clips[2]));
}
