// Tiles recording onto a small disk of their own: every clip left behind
// plays to as many pictures as it holds samples, and each tile tells the
// operator once; the free-space check measures the clips' own volume.
#include "ClipsFinished.h"
#include "EngineProbe.h"
#include "H264Fixture.h"
#include "MediaTools.h"
#include "ProcessStateGuard.h"
#include "SmallDisk.h"
#include "TestEnvironment.h"
#include "platform/DiskSpace.h"
#include "platform/LocalSettings.h"
#include "platform/RecordingAlertPresenter.h"
#include "tile/Player_UI.h"
#include "ui/GlobalFunctions.h"

#include <QDir>
#include <QDirIterator>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int64_t kFullDiskBase = 10'000'000;
constexpr int64_t kFullDiskStep = 40'000;

class FullDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    // The clips' folder is a small disk of its own, made before any thread
    // that writes on it; the home folder stays where the tests are.
    disk = std::make_unique<testenv::SmallDisk>(2 * 1024 * 1024, root + "/Documents/RECORD");
    if (!disk->ok()) {
      if (testenv::servicesRequired()) FAIL() << "a small file system is needed: " << disk->error().toStdString();
      GTEST_SKIP() << disk->error().toStdString();
    }
    Player_UI::SetTimerPeriods(20, 20);
    Player_UI::SetFreeSpaceSource(nullptr);  // the clip folder's volume
  }
  void TearDown() override {
    tiles.clear();
    disk.reset();
  }
  void AddTiles(int count) {
    for (int i = 0; i < count; ++i) {
      auto tile = std::make_unique<Player_UI>(platform::Rect{0, 0, 352, 288}, i, QString(), std::make_shared<TestClock>());
      tile->SetPlayerChannel(0, "Hall");
      tile->SetPlayerUUID(QString::number(1001 + i));
      tile->UpdatePlayerState(2);
      tiles.push_back(std::move(tile));
    }
  }
  // One frame to every tile; waits until each recording tile shows it.
  bool FeedAll(int64_t n) {
    const AccessUnit& u = fixture.units[size_t(n) % fixture.units.size()];
    const int64_t ts = kFullDiskBase + n * kFullDiskStep;
    for (auto& tile : tiles)
      tile->OnVideoFrame(device::VideoFrame::Make(0, reinterpret_cast<const uint8_t*>(u.bytes.constData()), static_cast<int>(u.bytes.size()), ts,
                        u.key, static_cast<int32_t>(n)));
    return QTest::qWaitFor(
        [&] {
          for (auto& tile : tiles)
            if (tile->imageView()->picture().timeStamp != ts) return false;
          return true;
        },
        20000);
  }
  bool AnyRecording() const {
    for (const auto& tile : tiles)
      if (tile->m_bRecording()) return true;
    return false;
  }
  QStringList ClipsLeft() const {
    QStringList clips;
    QDirIterator it(disk->path(), {"*"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) clips << it.next();
    return clips;
  }
  void ExpectEveryClipPlays(const QStringList& clips) {
    // A clip is finished by its writer after the stop.
    EXPECT_TRUE(ClipsFinished());
    for (const QString& clip : clips) {
      const int samples = mediatools::SampleCount(clip);
      EXPECT_GT(samples, 0) << clip.toStdString();
      EXPECT_EQ(mediatools::DecodedFrameCount(clip), samples) << clip.toStdString();
    }
  }

  ProcessStateGuard state{{.root = "fulldisk", .manualClock = false}};
  const QString root = state.root();
  std::unique_ptr<testenv::SmallDisk> disk;
  platform::RecordingAlertPresenter* alerts = state.alerts();
  std::vector<std::unique_ptr<Player_UI>> tiles;
  H264Fixture fixture = H264Fixture::Load("d1", 704, 576);
};

}  // namespace

TEST_F(FullDisk, EveryClipLeftBehindPlaysAndEachTileTellsTheOperator) {
  platform::LocalSettings::SetReserverSize(0);  // recording goes on until a write fails
  platform::LocalSettings::SetRecordClipSize(0);  // and rolls over at every check
  Player_UI::SetTimerPeriods(300, 20);
  AddTiles(2);
  int64_t n = 0;
  ASSERT_TRUE(FeedAll(n++));
  for (auto& tile : tiles) {
    tile->StartRecord();
    ASSERT_TRUE(tile->m_bRecording());
  }
  // Each loop of the stream is about 440 KB a tile: far more than the disk holds.
  while (AnyRecording() && n < 30 * 20) ASSERT_TRUE(FeedAll(n++)) << "frame " << n;
  EXPECT_FALSE(AnyRecording()) << "the disk filled";
  // The alerts wait behind each other; a late report of a failed write
  // would add one.
  QTest::qWait(100);
  while (alerts->isShowing()) {
    EXPECT_EQ(alerts->current().message, GlobalFunctions::GetLocalString("MediaPlayer_NoDiskSpace"));
    alerts->answer(1);
  }
  EXPECT_EQ(alerts->shown().size(), 2) << "once per tile";
  EXPECT_LT(platform::DiskSpace::freeMegabytes(disk->path()), 1);
  const QStringList clips = ClipsLeft();
  EXPECT_GT(clips.size(), 2) << "clips rolled over";
  ExpectEveryClipPlays(clips);
}

TEST_F(FullDisk, TheLowSpaceStopMeasuresTheClipsVolumeAndLeavesAPlayableClip) {
  // The reserve is more than this disk holds; where the home folder is, there is more.
  platform::LocalSettings::SetReserverSize(4);
  AddTiles(1);
  int64_t n = 0;
  ASSERT_TRUE(FeedAll(n++));
  tiles[0]->StartRecord();
  ASSERT_TRUE(tiles[0]->m_bRecording());
  while (tiles[0]->m_bRecording() && n < 200) ASSERT_TRUE(FeedAll(n++));
  EXPECT_FALSE(tiles[0]->m_bRecording());
  ASSERT_EQ(alerts->shown().size(), 1);
  EXPECT_EQ(alerts->current().message, GlobalFunctions::GetLocalString("MediaPlayer_NoDiskSpace"));
  if (platform::DiskSpace::getDiskFreeSpace() > 4) SUCCEED() << "the home volume alone would not have stopped it";
  const QStringList clips = ClipsLeft();
  ASSERT_EQ(clips.size(), 1);
  ExpectEveryClipPlays(clips);
}
