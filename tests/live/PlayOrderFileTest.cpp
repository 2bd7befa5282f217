// The play order file: its exact layout, a write and read back, and the
// damaged and hostile inputs it must survive.
#include "../platform/LogCapture.h"
#include "TestEnvironment.h"
#include "ProcessStateGuard.h"
#include "live/PlayOrderFile.h"
#include "platform/Paths.h"
#include "platform/Plist.h"
#include "platform/PlistValue.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using platform::PlistValue;
using Content = PlayOrderFile::Content;
using Page = PlayOrderFile::Page;

namespace {

PlistValue S(const char* text) { return PlistValue::string(text); }
PlistValue I(int64_t v) { return PlistValue::integer(v); }
PlistValue A(PlistValue::Array items) { return PlistValue::array(std::move(items)); }

// Builds the stored form of the tile that Tile() returns for the same arguments. The two must keep
// the same address and server type, or the layout and parsing tests stop matching.
PlistValue Record(const char* uuid, int64_t channel, const char* name = "Hall") {
  return A({S(uuid), I(channel), S(name), S("00-11-22-33-44-55"), I(6)});
}

TileRecord Tile(const char* uuid, int32_t channel, const char* name = "Hall") {
  return {uuid, channel, name, "00-11-22-33-44-55", 6};
}

// The visible page and each mode are stored as text, while channel and server type are integers. A
// page is a pair of mode and records, and the root holds the visible page followed by the pages.
TEST(PlayOrderFileTest, LaysOutPagesModesAndEveryTileRecord) {
  Content content;
  content.visiblePage = 2;
  // A tile without a device can still carry an address and server type. Both must reach the file,
  // although uuid and channel are written as "nil" and -1 like those of an untouched tile.
  TileRecord cleared;
  cleared.mac = "aa-bb-cc-dd-ee-ff";
  cleared.serverType = 7;
  content.pages = {Page{4, {Tile("111", 0), TileRecord{}, cleared}}, Page{1, {TileRecord{}}}, Page{16, {}},
                   Page{9, {}}};
  const PlistValue expected = A({S("2"),
                                 A({S("4"), A({Record("111", 0), A({S("nil"), I(-1), S(""), S("00-00-00-00-00-00"), I(0)}),
                                               A({S("nil"), I(-1), S(""), S("aa-bb-cc-dd-ee-ff"), I(7)})})}),
                                 A({S("1"), A({A({S("nil"), I(-1), S(""), S("00-00-00-00-00-00"), I(0)})})}),
                                 A({S("16"), A({})}), A({S("9"), A({})})});
  EXPECT_EQ(PlayOrderFile::ToPlist(content), expected);
}

TEST(PlayOrderFileTest, WritesAtomicallyAndReadsBackWhatAGridCanTake) {
  ProcessStateGuard state{{.root = "playorder", .manualClock = false, .recordAlerts = false}};
  Content content;
  content.visiblePage = 3;
  content.pages = {Page{4, {Tile("1", 0), TileRecord{}, Tile("2", 3)}}, Page{1, {}}, Page{6, {}}, Page{13, {}}};
  ASSERT_TRUE(PlayOrderFile::Write(content));
  EXPECT_TRUE(PlayOrderFile::FilePath().endsWith("/PlayOrderList.plist"));
  // Neither group nor others may read the file, so both bits must be clear.
  EXPECT_EQ(QFile(PlayOrderFile::FilePath()).permissions() & (QFile::ReadOther | QFile::ReadGroup), 0)
      << "the file names devices";
  const std::optional<Content> back = PlayOrderFile::Read();
  ASSERT_TRUE(back);
  // Empty tiles are written but dropped on reading, so the three records of the first page come
  // back as two and the second device moves up one place. The expected content is adjusted before
  // the comparison.
  content.pages[0]->records = {Tile("1", 0), Tile("2", 3)};
  EXPECT_EQ(*back, content);
}

TEST(PlayOrderFileTest, MissingDamagedOrUnwritableFilesChangeNothing) {
  const QString dir = testenv::scratchDir("playorder-bad");
  EXPECT_FALSE(PlayOrderFile::Read(dir + "/none.plist"));
  QFile damaged(dir + "/damaged.plist");
  ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
  // The text stops inside an open string element, so the parser cannot finish the document.
  damaged.write("<?xml version=\"1.0\"?><plist><array><string>1");
  damaged.close();
  EXPECT_FALSE(PlayOrderFile::Read(damaged.fileName()));
  ASSERT_TRUE(QFileInfo(damaged.fileName() + ".unreadable").isFile()) << "the damaged file is moved aside";
  LogCapture log;
  // The target's parent is the regular file left by the step above, so the path cannot be created
  // whatever rights the process has.
  EXPECT_FALSE(PlayOrderFile::Write(Content{}, damaged.fileName() + ".unreadable/below-a-file.plist"));
  EXPECT_TRUE(log.lines().join('\n').contains("Write play order failed"));
}

struct VisibleCase {
  PlistValue entry;
  int32_t visible;
};

TEST(PlayOrderFileTest, AVisiblePageOutsideTheFourReadsAsZero) {
  // Text and integer entries are both accepted, and leading space is tolerated. Whatever is not a
  // page from 0 to 3 falls back to 0, including a number too large for 32 bits and an entry of the
  // wrong kind.
  const std::vector<VisibleCase> cases = {{S("3"), 3},  {S("7"), 0}, {S("-1"), 0},        {S("abc"), 0},
                                          {S(" 2"), 2}, {I(1), 1},   {I(1LL << 40), 0}, {A({}), 0}};
  for (const VisibleCase& c : cases)
    EXPECT_EQ(PlayOrderFile::FromPlist(A({c.entry})).visiblePage, c.visible);
}

TEST(PlayOrderFileTest, HostileEntriesAreSkippedOneByOne) {
  // In the first page only C and H are sound. A and B have channels out of range, D has its
  // channel as text, E has a number for its name, F lacks the fifth field, G is no array, and
  // "nil" marks an empty tile. One bad record must not cost its neighbours.
  const PlistValue root = A({
      S("1"),
      A({S("4"), A({Record("A", -5), Record("B", 99), Record("C", 31), A({S("D"), S("3"), S("n"), S("m"), I(6)}),
                    A({S("E"), I(2), I(5), S("m"), I(6)}), A({S("F"), I(2), S("n"), S("m")}), S("G"), Record("nil", 1),
                    Record("H", 0)})}),
      S("not a page"),
      A({S("2"), A({}), A({})}),
      A({S("100"), A({Record("I", 4)})}),
      A({S("16"), A({Record("J", 1)})}),
  });
  const Content content = PlayOrderFile::FromPlist(root);
  ASSERT_EQ(content.pages.size(), 4u) << "entries beyond the fourth page are ignored";
  ASSERT_TRUE(content.pages[0]);
  EXPECT_EQ(content.pages[0]->mode, 4);
  EXPECT_EQ(content.pages[0]->records, (std::vector<TileRecord>{Tile("C", 31), Tile("H", 0)}));
  // A bad page keeps its slot as an empty optional, so later pages are not shifted: mode 100 is
  // still found at index 3.
  EXPECT_FALSE(content.pages[1]) << "not an array";
  EXPECT_FALSE(content.pages[2]) << "an array of three";
  ASSERT_TRUE(content.pages[3]);
  EXPECT_EQ(content.pages[3]->mode, 100) << "the grid decides what an unknown mode does";
}

TEST(PlayOrderFileTest, ModesAreReadAsTheirDecimalText) {
  // "x" is not a number, so toInt() gives 0, and the page is kept with mode 0 instead of being
  // rejected.
  for (const char* mode : {"0", "2", "100", "x"}) {
    const Content content = PlayOrderFile::FromPlist(A({S("0"), A({S(mode), A({})})}));
    ASSERT_TRUE(content.pages.at(0));
    EXPECT_EQ(content.pages[0]->mode, QString(mode).toInt()) << mode;
  }
  // A root of the wrong kind yields no pages, and an empty root array leaves the visible page at
  // 0; neither is treated as an error.
  EXPECT_TRUE(PlayOrderFile::FromPlist(S("not an array")).pages.empty());
  EXPECT_EQ(PlayOrderFile::FromPlist(A({})).visiblePage, 0);
}

}  // namespace
