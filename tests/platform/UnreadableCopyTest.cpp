// A settings file that could not be read is moved aside: by a rename of the
// file itself whatever its size, past whatever stands at a copy name (a pipe
// that no one writes into, a link to nothing, a folder, other bytes), and
// never when it is not a plain file or no name is free.
#include "platform/UnreadableCopy.h"

#include <gtest/gtest.h>

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <fcntl.h>
#include <functional>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using platform::UnreadableCopy;

namespace {

QByteArray nameOf(const QString& path) { return QFile::encodeName(path); }

void writeBytes(const QString& path, const QByteArray& bytes) {
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray bytesOf(const QString& path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<none>");
}

ino_t inodeOf(const QString& path) {
  struct stat seen{};
  return ::lstat(nameOf(path).constData(), &seen) == 0 ? seen.st_ino : 0;
}

// keep(path), which must not wait: where it waits on a pipe anyway, the
// pipe is opened for writing once, so that the call ends and the test fails.
QString keepWithoutWaiting(const QString& path, const QStringList& pipes) {
  auto kept = std::async(std::launch::async, [path] { return UnreadableCopy::keep(path); });
  if (kept.wait_for(std::chrono::seconds(10)) == std::future_status::timeout) {
    ADD_FAILURE() << "keeping the copy waits on a pipe";
    for (const QString& pipe : pipes) {
      const int fd = ::open(nameOf(pipe).constData(), O_WRONLY | O_NONBLOCK);
      if (fd >= 0) ::close(fd);
    }
  }
  return kept.get();
}

class UnreadableCopyTest : public ::testing::Test {
 protected:
  const QString dir = testenv::scratchDir("unreadable-copy");
  const QString file = dir + "/Settings.plist";
};

}  // namespace

// The copy is the file itself under its new name (no byte is copied, so a
// file of any size costs one rename), private to the user.
TEST_F(UnreadableCopyTest, TheFileItselfMovesToTheCopyNameWhateverItsSize) {
  for (const qint64 size : {qint64(0), qint64(5), qint64(5) * 1024 * 1024}) {
    SCOPED_TRACE(size);
    QFile::remove(file + ".unreadable");
    const QByteArray bytes(size, 'x');
    writeBytes(file, bytes);
    QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther);
    const ino_t inode = inodeOf(file);
    EXPECT_EQ(UnreadableCopy::keep(file), file + ".unreadable");
    EXPECT_FALSE(QFileInfo::exists(file)) << "the file has moved";
    EXPECT_EQ(inodeOf(file + ".unreadable"), inode) << "renamed, not copied";
    EXPECT_EQ(bytesOf(file + ".unreadable"), bytes);
    EXPECT_EQ(QFile::permissions(file + ".unreadable") & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);
  }
}

// Whatever takes the first copy name is left as it is, never opened unless
// it is a plain file, and the file goes to the next free name.
TEST_F(UnreadableCopyTest, WhatTakesACopyNameIsPassedByAndLeftAsItIs) {
  const QString first = file + ".unreadable";
  const struct {
    const char* what;
    std::function<void()> make;
    std::function<bool()> stays;
  } cases[] = {
      {"a pipe no one writes into", [&] { ASSERT_EQ(::mkfifo(nameOf(first).constData(), 0600), 0); },
       [&] { return QFileInfo(first).exists() && !QFileInfo(first).isFile(); }},
      {"a link to nothing", [&] { ASSERT_EQ(::symlink("nowhere", nameOf(first).constData()), 0); },
       [&] { return QFileInfo(first).isSymLink(); }},
      {"a folder", [&] { ASSERT_TRUE(QDir().mkpath(first)); }, [&] { return QFileInfo(first).isDir(); }},
      {"a copy with other bytes", [&] { writeBytes(first, "older"); }, [&] { return bytesOf(first) == "older"; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QDir(first).removeRecursively();
    QFile::remove(first);
    QFile::remove(file + ".unreadable-2");
    c.make();
    writeBytes(file, QByteArray());
    EXPECT_EQ(keepWithoutWaiting(file, {first}), file + ".unreadable-2");
    EXPECT_EQ(bytesOf(file + ".unreadable-2"), QByteArray());
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_TRUE(c.stays());
  }
}

// A small earlier copy with the same bytes is taken again rather than a
// second one made; a large one is not read for the comparison.
TEST_F(UnreadableCopyTest, AnEarlierSmallCopyOfTheSameBytesIsReused) {
  const struct {
    const char* what;
    qint64 size;
    QString keptAt;
  } cases[] = {
      {"small", 64, file + ".unreadable"},
      {"over the compared size", UnreadableCopy::kMostComparedBytes + 1, file + ".unreadable-2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    QFile::remove(file + ".unreadable");
    QFile::remove(file + ".unreadable-2");
    const QByteArray bytes(c.size, 'd');
    writeBytes(file + ".unreadable", bytes);
    writeBytes(file, bytes);
    EXPECT_EQ(UnreadableCopy::keep(file), c.keptAt);
    EXPECT_EQ(bytesOf(c.keptAt), bytes);
    EXPECT_EQ(bytesOf(file + ".unreadable"), bytes);
  }
}

// What is not a plain file is never moved nor opened, and a file with no
// free name left stays: the caller must then leave it in place.
TEST_F(UnreadableCopyTest, WhatCannotBeMovedStaysAndGivesNoCopy) {
  QDir(file).removeRecursively();
  QFile::remove(file);
  ASSERT_EQ(::mkfifo(nameOf(file).constData(), 0600), 0);
  EXPECT_EQ(keepWithoutWaiting(file, {file}), QString());
  EXPECT_FALSE(QFileInfo::exists(file + ".unreadable"));
  QFile::remove(file);

  writeBytes(dir + "/target.plist", "damaged");
  ASSERT_EQ(::symlink("target.plist", nameOf(file).constData()), 0);
  EXPECT_EQ(UnreadableCopy::keep(file), QString()) << "a link";
  EXPECT_TRUE(QFileInfo(file).isSymLink());
  QFile::remove(file);

  ASSERT_TRUE(QDir().mkpath(file));
  EXPECT_EQ(UnreadableCopy::keep(file), QString()) << "a folder";
  QDir(file).removeRecursively();

  writeBytes(file, "damaged");
  for (int n = 1; n <= 100; ++n)
    ASSERT_TRUE(QDir().mkpath(file + ".unreadable" + (n == 1 ? QString() : QString("-%1").arg(n))));
  EXPECT_EQ(UnreadableCopy::keep(file), QString()) << "no free name";
  EXPECT_EQ(bytesOf(file), "damaged");
}
