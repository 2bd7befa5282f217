// Cutting frames into NAL units, clip and snapshot names, the 5-second check.
#include "ProcessStateGuard.h"
#include "TestEnvironment.h"
#include "tile/ClipName.h"
#include "tile/NalCutter.h"
#include "tile/TilePaths.h"
#include "tile/TileRecorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>

using namespace tile;

namespace {

std::vector<uint8_t> Bytes(std::initializer_list<int> list) {
  std::vector<uint8_t> out;
  for (int b : list) out.push_back(static_cast<uint8_t>(b));
  return out;
}

// Flattens each unit to an (offset, length) pair, which compares directly with the tables below.
// Offsets count from the start of the frame, and a unit's length includes its own start code.
std::vector<std::pair<size_t, size_t>> Cuts(const std::vector<uint8_t>& frame) {
  std::vector<std::pair<size_t, size_t>> out;
  for (const NalCutter::Unit& u : NalCutter::Cut(frame.data(), frame.size())) out.emplace_back(u.offset, u.length);
  return out;
}

}  // namespace

TEST(NalCutter, StartCodesOfBothLengths) {
  struct Case {
    const char* name;
    std::vector<uint8_t> frame;
    std::vector<std::pair<size_t, size_t>> units;
  };
  // The expected units touch and cover the whole frame: in the first case {0, 8}, {8, 7} and {15,
  // 14} add up to its 29 bytes. A four-byte code belongs wholly to the unit it opens, so its first
  // zero is not left on the end of the unit before. In the fifth case the second code begins at
  // byte 10 of 18, exactly 8 from the end, and is still not cut.
  const std::vector<Case> cases = {
      {"SPS, PPS, IDR with four-byte codes",
       Bytes({0, 0, 0, 1, 0x67, 1, 2, 3, 0, 0, 0, 1, 0x68, 4, 5, 0, 0, 0, 1, 0x65, 9, 9, 9, 9, 9, 9, 9, 9, 9}),
       {{0, 8}, {8, 7}, {15, 14}}},
      {"three-byte code after a four-byte one",
       Bytes({0, 0, 0, 1, 0x06, 1, 2, 3, 0, 0, 1, 0x65, 7, 7, 7, 7, 7, 7, 7, 7, 7}),
       {{0, 8}, {8, 13}}},
      {"00 00 00 01 is one four-byte code, not a three-byte one",
       Bytes({0, 0, 0, 1, 0x41, 1, 2, 0, 0, 0, 1, 0x41, 7, 7, 7, 7, 7, 7, 7, 7, 7}),
       {{0, 7}, {7, 14}}},
      {"a frame of 12 bytes is one unit",
       Bytes({0, 0, 0, 1, 0x67, 0, 0, 0, 1, 0x68, 1, 2}),
       {{0, 12}}},
      {"no start code seen in the last 8 bytes",
       Bytes({0, 0, 0, 1, 0x65, 1, 2, 3, 4, 5, 0, 0, 0, 1, 0x65, 1, 2, 3}),
       {{0, 18}}},
      {"no start code at all", Bytes({9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9}), {{0, 14}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Cuts(c.frame), c.units) << c.name;
  EXPECT_TRUE(NalCutter::Cut(nullptr, 0).empty());
  // A single byte is too short to hold any start code, yet it must come back as one unit rather
  // than be dropped.
  const uint8_t one = 0;
  EXPECT_EQ(NalCutter::Cut(&one, 1).size(), 1u);
}

TEST(TileRecorderCheck, RolloverAndDiskStop) {
  struct Case { int64_t written, limit, freeMb, reserveMb; TileRecorder::Check expected; };
  // The written and limit columns are in bytes, the two disk columns in units of this size, so
  // only the first two are multiplied.
  const int64_t mb = 1048576;
  // Both bounds are strict: exactly 100 * mb written is kept and one byte more rolls over, 1000
  // free against a reserve of 1000 is kept and 999 is low. A free figure of -1 is below the
  // reserve too, but must not stop the recording.
  for (const Case c : {Case{10 * mb, 100 * mb, 5000, 1000, TileRecorder::Check::Keep},
                       Case{100 * mb + 1, 100 * mb, 5000, 1000, TileRecorder::Check::Rollover},
                       Case{100 * mb, 100 * mb, 5000, 1000, TileRecorder::Check::Keep},
                       Case{10 * mb, 100 * mb, 999, 1000, TileRecorder::Check::DiskLow},
                       Case{10 * mb, 100 * mb, 1000, 1000, TileRecorder::Check::Keep},
                       Case{10 * mb, 100 * mb, -1, 1000, TileRecorder::Check::Keep}}) {
    EXPECT_EQ(TileRecorder::Detect(c.written, c.limit, c.freeMb, c.reserveMb), c.expected)
        << c.written << " " << c.freeMb;
  }
}

TEST(TilePaths, FoldersOnlyForDecimalDeviceUuidsAndMadeOnlyWhenWritten) {
  ProcessStateGuard state{{.root = "tilepaths", .manualClock = false, .recordAlerts = false}};
  const QString root = state.root();
  EXPECT_EQ(TilePaths::CapturePath("1234567890"), root + "/Documents/CAPTURE/1234567890/");
  EXPECT_EQ(TilePaths::RecordPath("1234567890", 3), root + "/Documents/RECORD/1234567890/3/");
  // A refused id gives an empty path, which EnsureFolder turns down further on, so such an id
  // cannot lead to a folder being made.
  for (const QString& bad : {QString("nil"), QString("../../etc"), QString("12/34"), QString(""), QString("12a")}) {
    EXPECT_TRUE(TilePaths::CapturePath(bad).isEmpty()) << bad.toStdString();
    EXPECT_TRUE(TilePaths::RecordPath(bad, 0).isEmpty()) << bad.toStdString();
  }
  EXPECT_TRUE(TilePaths::RecordPath("123", -1).isEmpty());
  // These two checks have to come before the first EnsureFolder, which does make the RECORD
  // folder.
  EXPECT_FALSE(QFileInfo::exists(root + "/Documents/CAPTURE")) << "naming a folder makes none";
  EXPECT_FALSE(QFileInfo::exists(root + "/Documents/RECORD"));

  // RECORD does not exist yet, so this one call has to make the missing parents as well as the
  // channel folder.
  EXPECT_TRUE(TilePaths::EnsureFolder(TilePaths::RecordPath("1234567890", 3)));
  EXPECT_TRUE(QFileInfo(root + "/Documents/RECORD/1234567890/3").isDir());
  EXPECT_TRUE(TilePaths::EnsureFolder(TilePaths::RecordPath("1234567890", 3))) << "an existing folder will do";
  EXPECT_FALSE(TilePaths::EnsureFolder(QString()));
  // Opening the file needs the Documents folder, which the call for the record path has made by
  // now, and needs CAPTURE not to be a folder already.
  QFile blocker(root + "/Documents/CAPTURE");
  ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));  // a file where the folder would go
  blocker.close();
  EXPECT_FALSE(TilePaths::EnsureFolder(TilePaths::CapturePath("1234567890")));
  // The level that cannot be made is the one named: the file in its place.
  int error = 0;
  EXPECT_EQ(TilePaths::MakeFolder(TilePaths::CapturePath("1234567890"), &error), root + "/Documents/CAPTURE");
  EXPECT_EQ(error, ENOTDIR);
  // Here the blocked level is the last one asked for. The answer drops the trailing slash, so it
  // names the file itself.
  EXPECT_EQ(TilePaths::MakeFolder(root + "/Documents/CAPTURE/", &error), root + "/Documents/CAPTURE");
  // An empty string means success, also for a folder that was there before.
  EXPECT_EQ(TilePaths::MakeFolder(TilePaths::RecordPath("1234567890", 3), &error), QString());
}

// Writers of tiles showing one channel make its folder at the same time
// (a layout may name the channel twice): each of them finds it made, none
// fails because another made it first.
TEST(TilePaths, WritersMakingOneFolderAtOnceAllHaveIt) {
  const QString dir = testenv::scratchDir("tilefolders");
  constexpr int kWriters = 8;
  constexpr int kRounds = 300;
  int failures = 0;
  for (int round = 0; round < kRounds && failures == 0; ++round) {
    const QString folder = dir + QStringLiteral("/RECORD/%1/0/").arg(round % 2 ? 1234567 : 7654321);
    // Only the last level, 0, is removed. The first two rounds make the levels above it, one for
    // each id, and later rounds race for the last level alone.
    QDir(folder).removeRecursively();
    std::atomic<int> ready{0};
    std::atomic<int> failed{0};
    std::vector<std::thread> writers;
    for (int i = 0; i < kWriters; ++i)
      writers.emplace_back([&] {
        // Each writer counts itself in and then spins until all eight have, so that the MakeFolder
        // calls start as close together as possible.
        ready.fetch_add(1);
        while (ready.load() < kWriters) std::this_thread::yield();
        int error = 0;
        if (!TilePaths::MakeFolder(folder, &error).isEmpty()) failed.fetch_add(1);
      });
    // The writers use this round's locals by reference, so they must all have ended before the
    // count is read and the locals go.
    for (std::thread& writer : writers) writer.join();
    failures = failed.load();
    EXPECT_EQ(failures, 0) << "round " << round;
    EXPECT_TRUE(QFileInfo(folder).isDir());
  }
}

TEST(TilePaths, NamesAndTheNamesTheProcessHolds) {
  const QString dir = testenv::scratchDir("tilenames") + "/";
  EXPECT_EQ(TilePaths::ClipPath(dir, 1700000000), dir + "1700000000.mp4");
  // Channels count from 0 but the name counts from 1, so channel 0 gives Cam1_.
  EXPECT_TRUE(TilePaths::SnapshotPath(dir, 0, 1700000000).startsWith(dir + "Cam1_"));
  EXPECT_TRUE(TilePaths::SnapshotPath(dir, 0, 1700000000).endsWith(".png"));
  EXPECT_EQ(TilePaths::TimeText(1700000000).size(), 19);
  // A name held by one recording is no other's, however the folder is
  // spelt, until it is let go.
  ClipName first = ClipName::Take(dir, 1700000000);
  EXPECT_EQ(first.Path(), dir + "1700000000.mp4");
  ClipName second = ClipName::Take(dir, 1700000000);
  EXPECT_EQ(second.Second(), 1700000001);
  // The first two seconds are still held here, so the search moves on to the third, although this
  // folder is spelt differently.
  EXPECT_EQ(ClipName::Take(dir + "./", 1700000000).Second(), 1700000002);
  EXPECT_EQ(ClipName::Take(dir, 1700000005).Second(), 1700000005);
  first.Release();
  // The freed second is given out again even though the one after it is still held by the second
  // name.
  EXPECT_EQ(ClipName::Take(dir, 1700000000).Second(), 1700000000);
  EXPECT_FALSE(QFileInfo::exists(dir + "1700000000.mp4")) << "holding a name makes no file";
}
