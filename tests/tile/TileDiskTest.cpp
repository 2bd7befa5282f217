// Tiles whose record or snapshot disk stalls or refuses, pressed as the
// operator presses the keys: every recording gets a clip file of its own,
// however close the presses and however many tiles show the channel; the
// snapshot key never holds the picture; every failure is told as what it is.
#include "ClipJudge.h"
#include "ClipsFinished.h"
#include "EngineProbe.h"
#include "GstreamerPictures.h"
#include "H264Fixture.h"
#include "MediaTools.h"
#include "ProcessStateGuard.h"
#include "SmallDisk.h"
#include "StallingDisk.h"
#include "TestEnvironment.h"
#include "platform/RecordingAlertPresenter.h"
#include "platform/TextFormat.h"
#include "tile/Player_UI.h"
#include "tile/SnapshotWriter.h"
#include "tile/TilePaths.h"
#include "ui/GlobalFunctions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTest>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int64_t kDiskFrameBase = 10'000'000;
constexpr int64_t kDiskFrameStep = 40'000;
// Every key press of a test falls in this second (the tile's clock stands).
constexpr int64_t kPressSecond = 1'700'000'000;

class TileDisk : public ::testing::Test {
 public:
  void SetUp() override {
    Player_UI::SetTimerPeriods(20, 20);
    Player_UI::SetFreeSpaceSource([](const QString&) { return int64_t(100000); });
    tile::TilePaths::SetNow(kPressSecond);
  }
  void TearDown() override {
    tiles.clear();
    tile::TilePaths::SetNow(-1);
    Player_UI::SetFreeSpaceSource(nullptr);
  }
  // One more tile showing channel 1 of device 1234567.
  Player_UI& AddTile() {
    auto shown = std::make_unique<Player_UI>(platform::Rect{0, 0, 352, 288}, int(tiles.size()), "00-11-22-33-44-55",
                                             std::make_shared<TestClock>());
    shown->SetPlayerChannel(0, "Hall");
    shown->SetPlayerMAC("00-11-22-33-44-55");
    shown->SetPlayerServerType(6);
    shown->SetPlayerUUID("1234567");
    shown->UpdatePlayerState(2);
    tiles.push_back(std::move(shown));
    return *tiles.back();
  }
  // Frames first..last to every tile, each shown on all of them within waitMs.
  bool Feed(size_t first, size_t last, int waitMs = 20000) {
    for (size_t i = first; i <= last; ++i) {
      const AccessUnit& u = fixture.units[i];
      const int64_t ts = kDiskFrameBase + int64_t(i) * kDiskFrameStep;
      for (auto& shown : tiles)
        shown->OnVideoFrame(device::VideoFrame::Make(0, reinterpret_cast<const uint8_t*>(u.bytes.constData()),
                                                     static_cast<int>(u.bytes.size()), ts, u.key, int32_t(i)));
      const bool all = QTest::qWaitFor(
          [&] {
            return std::all_of(tiles.begin(), tiles.end(),
                               [&](const auto& shown) { return shown->imageView()->picture().timeStamp == ts; });
          },
          waitMs);
      if (!all) return false;
    }
    return true;
  }
  QString RecordFolder() const { return root + "/Documents/RECORD/1234567/0/"; }
  QString CaptureFolder() const { return root + "/Documents/CAPTURE/1234567/"; }
  QStringList Clips() const { return QDir(RecordFolder()).entryList({"*.mp4"}, QDir::Files, QDir::Name); }
  static QString Told(const char* key, const QString& path) {
    return platform::TextFormat::fill(GlobalFunctions::GetLocalString(key), {QDir::toNativeSeparators(path)});
  }
  // A disk of its own at a folder, read-only or small; false (the test
  // skipped) where none can be mounted.
  bool MountDisk(uint64_t bytes, const QString& at, bool readOnly) {
    disks.push_back(std::make_unique<testenv::SmallDisk>(bytes, at, readOnly));
    if (disks.back()->ok()) return true;
    if (testenv::servicesRequired()) ADD_FAILURE() << "a small file system is needed: " << disks.back()->error().toStdString();
    return false;
  }

  ProcessStateGuard state{{.root = "tiledisk", .manualClock = false}};
  const QString root = state.root();
  platform::RecordingAlertPresenter* alerts = state.alerts();
  std::vector<std::unique_ptr<testenv::SmallDisk>> disks;  // outlive the tiles
  std::vector<std::unique_ptr<Player_UI>> tiles;
  H264Fixture fixture = H264Fixture::Load("cif", 352, 288);
};

}  // namespace

// Recordings begun in one second: the record key pressed start, stop,
// start on one tile, and tiles of one channel (a layout may name a channel
// twice), on a disk that stalls and on one that answers with a writer
// thread per recording. Each recording is a clip of its own, named after
// the second it was asked in or the next free one, created at that second,
// holding every frame handed over from the key frame before its key press,
// whole to GStreamer and to ffmpeg. The names follow the order of the key
// presses, also where the disk holds up the making of the folder.
namespace {
struct OneSecond {
  const char* how;
  bool stalled;
  int tiles;
  bool restart;  // the first tile stops and starts again in the second
};
}  // namespace

TEST_F(TileDisk, RecordingsBegunInOneSecondEachGetAClipOfTheirOwn) {
  GSTREAMER_REQUIRED();
  const OneSecond cases[] = {
      {"one tile: start, stop, start on a stalled disk", true, 1, true},
      {"two tiles of one channel on a stalled disk", true, 2, false},
      {"four tiles of one channel and a restart on a disk that answers", false, 4, true},
  };
  for (const OneSecond& c : cases) {
    SCOPED_TRACE(c.how);
    tiles.clear();
    ASSERT_TRUE(ClipsFinished());
    QDir(RecordFolder()).removeRecursively();
    for (int i = 0; i < c.tiles; ++i) AddTile();
    ASSERT_TRUE(Feed(0, 27));
    StallingDisk disk;
    if (c.stalled) disk.Stall();
    for (auto& shown : tiles) shown->StartRecord();
    ASSERT_TRUE(Feed(28, 34));
    if (c.restart) {
      tiles[0]->StartRecord();
      EXPECT_FALSE(tiles[0]->m_bRecording());
      tiles[0]->StartRecord();
      EXPECT_TRUE(tiles[0]->m_bRecording());
    }
    ASSERT_TRUE(Feed(35, 44));
    for (auto& shown : tiles) shown->StopRecord();
    if (c.stalled) {
      EXPECT_TRUE(QTest::qWaitFor([&] { return disk.HeldCalls() >= c.tiles; }, 5000)) << "the writers wait for the disk";
      EXPECT_TRUE(Clips().isEmpty()) << "nothing is made before the disk answers";
    }
    disk.Answer();
    ASSERT_TRUE(ClipsFinished());
    EXPECT_EQ(disk.MainThreadCalls(), 0) << "the window waited for the disk";
    EXPECT_EQ(disk.HeldTooLong(), 0);
    EXPECT_TRUE(alerts->shown().isEmpty());

    const QStringList clips = Clips();
    const int expected = c.tiles + (c.restart ? 1 : 0);
    ASSERT_EQ(clips.size(), expected) << clips.join(' ').toStdString();
    int shortClips = 0;
    for (int i = 0; i < expected; ++i) {
      SCOPED_TRACE(clips[i].toStdString());
      EXPECT_EQ(clips[i], QString::number(kPressSecond + i) + ".mp4") << "the second asked, then the next free ones";
      const QString clip = RecordFolder() + clips[i];
      EXPECT_EQ(mediatools::CreationTime(clip), kPressSecond + i);
      const int frames = mediatools::DecodedFrameCount(clip);
      ASSERT_TRUE(frames == 10 || frames == 20) << frames;
      // The stopped recording holds 25..34; every other one 25..44.
      if (frames == 10) ++shortClips;
      ExpectClipPresents(clip, root, {&fixture, 25, frames == 10 ? 34u : 44u});
    }
    EXPECT_EQ(shortClips, c.restart ? 1 : 0);
    // Named in the order the recordings were asked for: the first, stopped
    // at once, before the others.
    if (c.restart) {
      EXPECT_EQ(mediatools::DecodedFrameCount(RecordFolder() + clips[0]), 10);
    }
  }
}

// A record folder that cannot be made or written to stops the recording
// with the folder named; it is no full disk.
namespace {
struct RefusedFolder {
  const char* how;
  std::function<bool(TileDisk&)> refuse;  // false: no disk for it here
  const char* key;
  const char* named;  // under the documents folder
};
}  // namespace

TEST_F(TileDisk, ARecordFolderThatCannotBeWrittenIsToldAsSuch) {
  const RefusedFolder cases[] = {
      {"a plain file where RECORD goes",
       [](TileDisk& t) {
         QFile file(t.root + "/Documents/RECORD");
         return file.open(QIODevice::WriteOnly);
       },
       "MediaPlayer_Record_FolderNotMade", "/Documents/RECORD"},
      {"RECORD on a read-only disk",
       [](TileDisk& t) { return t.MountDisk(1 << 20, t.root + "/Documents/RECORD", true); },
       "MediaPlayer_Record_FolderNotMade", "/Documents/RECORD/1234567"},
      {"the channel's folder on a read-only disk",
       [](TileDisk& t) { return t.MountDisk(1 << 20, t.RecordFolder(), true); },
       "MediaPlayer_Record_FolderNotWritable", "/Documents/RECORD/1234567/0"},
  };
  for (const RefusedFolder& c : cases) {
    SCOPED_TRACE(c.how);
    tiles.clear();
    disks.clear();
    QDir(root + "/Documents/RECORD").removeRecursively();
    QFile::remove(root + "/Documents/RECORD");
    ASSERT_TRUE(QDir().mkpath(root + "/Documents"));
    if (!c.refuse(*this)) continue;
    const qsizetype told = alerts->shown().size();
    Player_UI& shown = AddTile();
    ASSERT_TRUE(Feed(0, 3));
    shown.StartRecord();
    for (size_t i = 4; i < 30 && shown.m_bRecording(); ++i) ASSERT_TRUE(Feed(i, i));
    ASSERT_FALSE(shown.m_bRecording());
    ASSERT_EQ(alerts->shown().size(), told + 1) << "told once";
    EXPECT_EQ(alerts->current().message, Told(c.key, root + c.named));
    EXPECT_NE(alerts->current().message, GlobalFunctions::GetLocalString("MediaPlayer_NoDiskSpace"));
    alerts->answer(1);
  }
  tiles.clear();
  disks.clear();
  QFile::remove(root + "/Documents/RECORD");
}

// The snapshot key while the disk stalls: the flash comes at the press, the
// picture goes on playing, and the picture is named after the second the
// key was pressed, however much later the disk takes it.
TEST_F(TileDisk, TheSnapshotKeyOnAStalledDiskKeepsThePictureGoingAndNamesThePress) {
  Player_UI& shown = AddTile();
  ASSERT_TRUE(Feed(0, 0));
  StallingDisk disk;
  disk.Stall();
  shown.CaptureBitmap();
  EXPECT_NE(shown.flashImage(), nullptr) << "the flash is at the press";
  tile::TilePaths::SetNow(kPressSecond + 15);  // the disk answers seconds later
  EXPECT_TRUE(Feed(1, 30, 5000)) << "the picture waited for the disk";
  EXPECT_TRUE(QTest::qWaitFor([&] { return disk.HeldCalls() > 0; }, 5000)) << "the snapshot waits for the disk";
  disk.Answer();
  ASSERT_TRUE(tile::SnapshotWriter::WaitUntilWritten(std::chrono::seconds(20)));
  EXPECT_EQ(disk.MainThreadCalls(), 0);
  EXPECT_EQ(disk.HeldTooLong(), 0);
  const QString named = tile::TilePaths::SnapshotPath(CaptureFolder(), 0, kPressSecond);
  EXPECT_EQ(QDir(CaptureFolder()).entryList(QDir::Files), QStringList{QFileInfo(named).fileName()});
  EXPECT_EQ(shown.engine().LastSnapshotPath(), named);
  EXPECT_EQ(QImage(named).size(), QSize(352, 288));
  EXPECT_TRUE(alerts->shown().isEmpty());
}

// A snapshot that cannot be saved flashes at the press as every snapshot,
// and the operator is then told why it was not saved.
namespace {
struct RefusedSnapshot {
  const char* how;
  std::function<bool(TileDisk&)> refuse;
  const char* key;
  const char* named;  // under the documents folder; none for a full disk
};
}  // namespace

TEST_F(TileDisk, ASnapshotThatCannotBeSavedIsTold) {
  const RefusedSnapshot cases[] = {
      {"a plain file where CAPTURE goes",
       [](TileDisk& t) {
         QFile file(t.root + "/Documents/CAPTURE");
         return file.open(QIODevice::WriteOnly);
       },
       "MediaPlayer_Snapshot_FolderNotMade", "/Documents/CAPTURE"},
      {"the device's folder on a read-only disk",
       [](TileDisk& t) { return t.MountDisk(1 << 20, t.CaptureFolder(), true); },
       "MediaPlayer_Snapshot_FolderNotWritable", "/Documents/CAPTURE/1234567"},
      {"the device's folder on a disk too small for the picture",
       [](TileDisk& t) { return t.MountDisk(64 * 1024, t.CaptureFolder(), false); },
       "MediaPlayer_Snapshot_NoDiskSpace", nullptr},
  };
  for (const RefusedSnapshot& c : cases) {
    SCOPED_TRACE(c.how);
    tiles.clear();
    disks.clear();
    QDir(root + "/Documents/CAPTURE").removeRecursively();
    QFile::remove(root + "/Documents/CAPTURE");
    ASSERT_TRUE(QDir().mkpath(root + "/Documents"));
    if (!c.refuse(*this)) continue;
    const qsizetype told = alerts->shown().size();
    Player_UI& shown = AddTile();
    ASSERT_TRUE(Feed(0, 0));
    shown.CaptureBitmap();
    EXPECT_NE(shown.flashImage(), nullptr) << "the flash is at the press";
    ASSERT_TRUE(Feed(1, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return alerts->isShowing(); }, 5000)) << "nobody was told";
    EXPECT_EQ(alerts->current().message, c.named ? Told(c.key, root + c.named) : GlobalFunctions::GetLocalString(c.key));
    EXPECT_EQ(alerts->shown().size(), told + 1) << "told once";
    alerts->answer(1);
    EXPECT_TRUE(shown.engine().LastSnapshotPath().isEmpty());
    tiles.clear();
    EXPECT_EQ(QDir(CaptureFolder()).entryList(QDir::Files | QDir::Hidden).size(), 0) << "no half picture is left";
  }
  tiles.clear();
  disks.clear();
  QFile::remove(root + "/Documents/CAPTURE");
}
