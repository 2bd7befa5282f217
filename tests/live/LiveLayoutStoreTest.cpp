// The live layout between the live page's openings in a run: written and
// read through the play order file as a rule; held for the run while the
// file is to be left alone, and then written at quit only when the operator
// changed it, with the file's earlier bytes kept beside it first.
#include "ProcessStateGuard.h"
#include "TestEnvironment.h"
#include "live/LiveLayoutStore.h"
#include "live/PlayOrderFile.h"
#include "platform/NotificationCenter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <functional>

using Content = PlayOrderFile::Content;
using Page = PlayOrderFile::Page;

namespace {

Content layoutOf(int32_t mode) {
  Content content;
  content.pages = {Page{mode, {}}, Page{1, {}}, Page{1, {}}, Page{1, {}}};
  return content;
}

QByteArray fileBytes(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

class LiveLayoutStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PlayOrderFile::Write(layoutOf(4)));
    before = fileBytes(path);
  }
  // One opening of the page, which shows what the store gave it (one tile
  // a page where it gave nothing).
  std::optional<Content> open(LiveLayoutStore& store, bool listUnreadable) {
    const LiveLayoutStore::Opened opened = store.Open(listUnreadable);
    store.Shown(opened.content.value_or(layoutOf(1)));
    return opened.content;
  }

  ProcessStateGuard state{{.root = "live-layout", .manualClock = false, .recordAlerts = false}};
  const QString path = PlayOrderFile::FilePath();
  QByteArray before;
};

}  // namespace

TEST_F(LiveLayoutStoreTest, AsARuleEveryCloseWritesTheFileAndEveryOpeningReadsIt) {
  LiveLayoutStore store;
  EXPECT_EQ(open(store, false), layoutOf(4));
  EXPECT_EQ(store.Close(layoutOf(9)).what, LiveLayoutStore::Closed::Written);
  EXPECT_EQ(PlayOrderFile::Read(), layoutOf(9));
  EXPECT_EQ(open(store, false), layoutOf(9));
  store.Quit();
  EXPECT_FALSE(QFileInfo::exists(path + ".earlier"));
}

// What the quit does with the layout held after a damaged device list.
TEST_F(LiveLayoutStoreTest, AHeldLayoutIsWrittenAtQuitOnlyWhenItChanged) {
  const struct {
    const char* what;
    std::function<void(LiveLayoutStore&)> run;
    bool written;
    bool earlierKept;
  } cases[] = {
      {"left as it was", [](LiveLayoutStore& s) { s.Close(layoutOf(4)); }, false, false},
      {"changed and changed back", [](LiveLayoutStore& s) { s.Close(layoutOf(1)); s.Close(layoutOf(4)); }, false, true},
      {"changed, no page open at quit", [](LiveLayoutStore& s) { s.Close(layoutOf(1)); }, true, true},
      {"changed, the page open at quit", [](LiveLayoutStore& s) { s.Open(true); s.Quit(); s.Close(layoutOf(1)); }, true,
       true},
      {"changed, then the account reset",
       [](LiveLayoutStore& s) {
         s.Close(layoutOf(1));
         platform::NotificationCenter::instance().post(
             QString::fromLatin1(platform::NotificationCenter::kResetAccount));
       },
       false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(path + ".earlier");
    ASSERT_TRUE(PlayOrderFile::Write(layoutOf(4)));
    LiveLayoutStore store;
    EXPECT_EQ(open(store, true), layoutOf(4));
    c.run(store);
    store.Quit();
    if (c.written) {
      EXPECT_EQ(PlayOrderFile::Read(), layoutOf(1));
    } else {
      EXPECT_EQ(fileBytes(path), before);
    }
    EXPECT_EQ(fileBytes(path + ".earlier"), c.earlierKept ? before : QByteArray("<none>"));
  }
}

// Until the quit the file stays as it was and each opening shows the
// layout last held; the first change held keeps the file's bytes beside it
// and says where, once.
TEST_F(LiveLayoutStoreTest, TheLayoutHeldComesBackAtEveryOpeningOfTheRun) {
  LiveLayoutStore store;
  EXPECT_EQ(open(store, true), layoutOf(4));
  const LiveLayoutStore::CloseResult first = store.Close(layoutOf(1));
  EXPECT_EQ(first.what, LiveLayoutStore::Closed::HeldChanged);
  EXPECT_EQ(first.earlierAt, path + ".earlier");
  EXPECT_EQ(open(store, true), layoutOf(1));
  EXPECT_EQ(store.Close(layoutOf(16)).what, LiveLayoutStore::Closed::Held);
  EXPECT_EQ(open(store, true), layoutOf(16));
  EXPECT_EQ(store.Close(layoutOf(16)).what, LiveLayoutStore::Closed::Held);
  EXPECT_EQ(fileBytes(path), before);
  EXPECT_EQ(fileBytes(path + ".earlier"), before);
}

// A folder in the layout file's place: the layout is held for the run, and
// nothing is ever written there.
TEST_F(LiveLayoutStoreTest, AFileLeftInPlaceIsNeverWritten) {
  QFile::remove(path);
  ASSERT_TRUE(QDir().mkpath(path));
  LiveLayoutStore store;
  const LiveLayoutStore::Opened opened = store.Open(false);
  EXPECT_TRUE(opened.read.unreadable);
  EXPECT_EQ(opened.read.keptAt, path);
  store.Shown(layoutOf(1));
  EXPECT_EQ(store.Close(layoutOf(9)).what, LiveLayoutStore::Closed::Held);
  EXPECT_EQ(store.Open(false).content, layoutOf(9));
  EXPECT_FALSE(store.Open(false).read.unreadable) << "read once a run";
  store.Close(layoutOf(9));
  store.Quit();
  EXPECT_TRUE(QFileInfo(path).isDir());
  EXPECT_FALSE(QFileInfo::exists(path + ".earlier"));
}

TEST_F(LiveLayoutStoreTest, TheEarlierBytesTakeTheNextFreeName) {
  ASSERT_TRUE(QDir().mkpath(path + ".earlier"));
  ASSERT_TRUE(QFile::link("nowhere", path + ".earlier-2"));
  EXPECT_EQ(LiveLayoutStore::KeepEarlier(path), path + ".earlier-3");
  EXPECT_EQ(fileBytes(path + ".earlier-3"), before);
  EXPECT_EQ(fileBytes(path), before);
}
