/*
 * Pins down how a clip's start time is read from its file name and how a folder's clips are listed
 * by it. The parsing cases use names alone; the listing cases create empty files in a scratch
 * folder, so a clip's time can come from nothing but its name. List takes a folder path, here
 * ending in a slash, with a channel and a range of starts, and gives items that hold the full
 * path.
 */
#include <QDir>
#include <QFile>
#include <QSet>
#include <gtest/gtest.h>

#include <limits>
#include <optional>

#include "TestEnvironment.h"
#include "playback/records/LocalClipName.h"

using playback::LocalClipName;
using playback::RECFileItem;

namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();

TEST(LocalClipName, StartIsTheNumberBeforeTheFirstClipSuffix) {
  struct Case {
    const char* name;
    std::optional<int64_t> start;
  };
  // The number reads as strtoll would read it: leading blanks and a sign are taken, the first
  // other character ends it, no digits give 0, and values out of range stop at kMax or kMin.
  // Without a lower-case .mp4 there is no start at all.
  const Case cases[] = {
      {"1709634600.mp4", 1709634600},
      {"1709634600.mp4.txt", 1709634600},
      {"12.mp4.txt", 12},
      {"abc.mp4", 0},
      {".mp4", 0},
      {"17.mp4.mp4", 17},
      {"99999999999999999999.mp4", kMax},
      {"-99999999999999999999.mp4", kMin},
      {"  42x.mp4", 42},
      {"+12abc.mp4", 12},
      {"9223372036854775807.mp4", kMax},
      {"9223372036854775808.mp4", kMax},
      {"-9223372036854775808.mp4", kMin},
      {"1709634600.MP4", std::nullopt},
      {"1709634600.txt", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(LocalClipName::StartOf(QString::fromUtf8(c.name)), c.start);
  }
  // The last path component counts, or the folder 1.mp4 would give 1. A path without the suffix
  // yields 0 here, where StartOf yields nothing.
  EXPECT_EQ(LocalClipName::StartOfPath("/a/1.mp4/1700000000.mp4"), 1700000000);
  EXPECT_EQ(LocalClipName::StartOfPath("/a/b"), 0);
}

void touchClipFile(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(LocalClipName, ListsTheClipsOfTheRangeInOneFolder) {
  const QString folder = testenv::scratchDir("clip-list") + "/RECORD/123/0/";
  ASSERT_TRUE(QDir().mkpath(folder));
  // Both ends belong to the range: the files one second outside, 1709634599 and 1709683200, must
  // stay out, as must abc.mp4 with its start of 0.
  constexpr int64_t kBegin = 1709634600, kEnd = 1709683199;
  for (const char* name : {"1709634600.mp4", "1709683199.mp4", "1709640000.mp4.txt", "1709634599.mp4",
                           "1709683200.mp4", "abc.mp4", "12.mp4.txt", "99999999999999999999.mp4", "1709650000.txt"}) {
    touchClipFile(folder + name);
  }
  ASSERT_TRUE(QDir().mkpath(folder + "1709660000.mp4"));  // a folder named like a clip

  const QList<RECFileItem> items = LocalClipName::List(folder, 0, kBegin, kEnd);
  QSet<QString> names;
  for (const RECFileItem& item : items) {
    EXPECT_EQ(item.m_iChannel(), 0);
    EXPECT_EQ(item.m_lEndTime(), 0);
    EXPECT_EQ(item.m_iFileType(), 0u);
    EXPECT_EQ(item.m_lStartTime(), LocalClipName::StartOfPath(item.m_strFilePath()));
    names.insert(item.m_strFilePath().mid(folder.size()));
  }
  // The set alone would hide a clip listed twice, so the count is checked too.
  EXPECT_EQ(items.size(), 4);
  EXPECT_EQ(names, (QSet<QString>{"1709634600.mp4", "1709683199.mp4", "1709640000.mp4.txt", "1709660000.mp4"}));

  EXPECT_TRUE(LocalClipName::List(folder + "missing/", 0, kBegin, kEnd).isEmpty());
}

TEST(LocalClipName, ListsTheClipsInTheOrderOfTheirStarts) {
  const QString folder = testenv::scratchDir("clip-order") + "/RECORD/123/1/";
  ASSERT_TRUE(QDir().mkpath(folder));
  // Written out of order, as clips copied back or restored arrive; a folder
  // lists them as it stores them.
  const QStringList written{"1709641693.mp4", "1709641628.mp4", "1709641658.mp4", "1709641800.mp4",
                            "1709641600.mp4", "1709641658.mp4.txt", "1709641601.mp4"};
  for (const QString& name : written) touchClipFile(folder + name);

  QStringList listed;
  // 0 to kMax lets every file written above through, leaving the order to test. The two names
  // starting at 1709641658 tie, and the plain .mp4 is expected first.
  for (const RECFileItem& item : LocalClipName::List(folder, 1, 0, kMax)) {
    EXPECT_EQ(item.m_iChannel(), 1);
    listed << item.m_strFilePath().mid(folder.size());
  }
  EXPECT_EQ(listed, (QStringList{"1709641600.mp4", "1709641601.mp4", "1709641628.mp4", "1709641658.mp4",
                                 "1709641658.mp4.txt", "1709641693.mp4", "1709641800.mp4"}));
}

}  // namespace
