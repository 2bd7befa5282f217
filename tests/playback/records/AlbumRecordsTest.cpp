/*
 * Checks the layout arithmetic of a thumbnail grid and the way a folder is listed as snapshots.
 * The grid cases need no files: a grid is built from a width and a visible height, and its gaps
 * feed the origins, document heights and separator positions. The listing cases test titles and
 * name matching on plain strings, then fill a scratch folder and pass the result of Entries on to
 * SnapshotPaths.
 */
#include "playback/records/AlbumGrid.h"
#include "playback/records/SnapshotListing.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <algorithm>

#include "TestEnvironment.h"

using playback::AlbumGrid;
using playback::SnapshotListing;

namespace playback {
// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in namespace
// playback.
void PrintTo(const AlbumGrid::Place& p, std::ostream* os) { *os << '(' << p.x << ", " << p.y << ')'; }
}  // namespace playback

namespace {

void touchAlbumFile(const QString& path, const QByteArray& bytes = {}) {
  QFile file(path);
  // A fatal assertion returns from this helper alone, so the calling test carries on after a
  // failed open.
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
  file.write(bytes);
}

}  // namespace

TEST(AlbumGrid, GapsShareOutWidthAndFourRows) {
  // A document 600 wide and 500 high: H = 80 / 5, V = 100 / 5.
  const AlbumGrid grid(600, 500);
  EXPECT_DOUBLE_EQ(grid.HorizontalGap(), 16);
  EXPECT_DOUBLE_EQ(grid.VerticalGap(), 20);
  struct Case {
    size_t k;
    AlbumGrid::Place place;
  };
  const Case cases[] = {
      {0, {16, 380}},  {1, {162, 380}}, {2, {308, 380}}, {3, {454, 380}},
      {4, {16, 260}},  {7, {454, 260}}, {8, {16, 140}},
  };
  // y counts upwards from the document's bottom. Entry 7 is row 1, column 3: x = 16 + 3 x (130 +
  // 16) = 454 and y = 500 - 2 x 120 = 260.
  for (const Case& c : cases) EXPECT_EQ(grid.ThumbnailOrigin(c.k, 500), c.place) << c.k;
  // In a taller document the rows hang from its top.
  EXPECT_EQ(grid.ThumbnailOrigin(0, 1200), (AlbumGrid::Place{16, 1080}));
}

TEST(AlbumGrid, DocumentGrowsOnlyPastTheVisibleHeight) {
  const AlbumGrid grid(600, 500);
  // (V + 100) per entry of any kind.
  EXPECT_DOUBLE_EQ(grid.DocumentHeight(4, 500, 500), 500);
  // Five entries need 5 x 120 = 600; four need only 480 and are raised to the visible 500.
  EXPECT_DOUBLE_EQ(grid.DocumentHeight(5, 500, 500), 600);
  EXPECT_DOUBLE_EQ(grid.DocumentHeight(0, 500, 500), 500);
  EXPECT_DOUBLE_EQ(grid.DocumentHeight(3000, 500, 500), 360000);
}

TEST(AlbumGrid, SeparatorsUnderEveryRowButTheLast) {
  struct Case {
    size_t thumbnails, rows, separators;
  };
  const Case cases[] = {{0, 0, 0}, {1, 1, 0}, {4, 1, 0}, {5, 2, 1}, {8, 2, 1}, {9, 3, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(AlbumGrid::RowCount(c.thumbnails), c.rows) << c.thumbnails;
    EXPECT_EQ(AlbumGrid::SeparatorCount(c.thumbnails), c.separators) << c.thumbnails;
  }
  const AlbumGrid grid(600, 500);
  // Row 1 ends 120 below the top, row 2 starts 140 below it: halfway is 130.
  EXPECT_DOUBLE_EQ(grid.SeparatorTop(1), 130);
  EXPECT_DOUBLE_EQ(grid.SeparatorTop(2), 250);
}

TEST(SnapshotListing, TitleWidensUnderscoresAndDropsTheMark) {
  struct Case {
    const char* path;
    const char* title;
  };
  // Each underscore becomes three spaces, and the lower-case mark is cut even in mid-name. The
  // folders are dropped, so their underscores do not matter.
  const Case cases[] = {
      {"/d/CAPTURE/1/Cam1_x.png", "Cam1   x"},
      {"/d/CAPTURE/1/Cam2_2013-05-04_10-20-30.png", "Cam2   2013-05-04   10-20-30"},
      {"notes.png.txt", "notes.txt"},
      {"A.PNG", "A.PNG"},
      {"/d/a_b/plain", "plain"},
  };
  for (const Case& c : cases) EXPECT_EQ(SnapshotListing::Title(c.path), QString(c.title)) << c.path;
}

TEST(SnapshotListing, NamesHoldingTheMarkAreSnapshots) {
  struct Case {
    const char* name;
    bool snapshot;
  };
  const Case cases[] = {{"Cam1_2013-05-04_10-20-30.png", true}, {"notes.png.txt", true}, {"A.PNG", false},
                        {".hidden", false},                      {"x.png", true},         {"png", false},
                        {".snapshot-abc123", false}};
  for (const Case& c : cases) EXPECT_EQ(SnapshotListing::IsSnapshotName(c.name), c.snapshot) << c.name;
}

TEST(SnapshotListing, EntriesOfAllKindsAndPathsInListOrder) {
  const QString folder = testenv::scratchDir("snapshot-listing");
  touchAlbumFile(folder + "/Cam1_a.png");
  touchAlbumFile(folder + "/notes.png.txt", "text");
  touchAlbumFile(folder + "/A.PNG");
  touchAlbumFile(folder + "/.hidden");
  // A folder whose name holds the mark counts as a snapshot too, which makes x.png the third path
  // below.
  ASSERT_TRUE(QDir(folder).mkdir("x.png"));
  ASSERT_TRUE(QDir(folder).mkdir("sub"));

  const QStringList entries = SnapshotListing::Entries(folder);
  // No order is expected of Entries, so the names are compared sorted, while the paths below must
  // follow the order it returned.
  QStringList sorted = entries;
  sorted.sort();
  EXPECT_EQ(sorted, (QStringList{".hidden", "A.PNG", "Cam1_a.png", "notes.png.txt", "sub", "x.png"}));

  const QStringList paths = SnapshotListing::SnapshotPaths(folder, entries);
  QStringList expected;
  for (const QString& name : entries)
    if (name.contains(".png")) expected << folder + "/" + name;
  EXPECT_EQ(paths, expected);
  EXPECT_EQ(paths.size(), 3);
  // A trailing slash on the folder must not double the separator in the paths.
  EXPECT_EQ(SnapshotListing::SnapshotPaths(folder + "/", entries), expected);
}

TEST(SnapshotListing, MissingFolderHasNoEntries) {
  EXPECT_TRUE(SnapshotListing::Entries(testenv::scratchDir("snapshot-none") + "/absent").isEmpty());
}
