/*
 * Checks the free-space query in two layers: the arithmetic from block count and block size to
 * whole megabytes, and the live reading of the volume under the Paths root, compared with a direct
 * statvfs call. A folder that cannot be read gives -1, which keeps a failure apart from a full
 * disk's 0.
 */
#include "platform/DiskSpace.h"

#include <sys/statvfs.h>

#include <gtest/gtest.h>

#include "TestEnvironment.h"
#include "platform/Paths.h"

using platform::DiskSpace;

TEST(DiskSpace, WholeMegabytesRoundedDown) {
  // 255 blocks of 4096 bytes are one block short of 1048576, hence 0. UINT64_MAX blocks of 4096
  // bytes overflow a 64-bit byte count, yet the answer is exact, since 4096 / 1048576 is 1 / 256.
  // With blocks of 1024 MB even the megabytes exceed int64_t, so the result stops at INT64_MAX.
  struct { uint64_t blocks, size; int64_t megabytes; } cases[] = {
      {1048575, 1, 0},        {1048576, 1, 1},         {255, 4096, 0},          {256, 4096, 1},
      {0, 4096, 0},           {UINT64_MAX, 1, int64_t(UINT64_MAX / 1048576)},
      {UINT64_MAX, 4096, int64_t(UINT64_MAX / 256)}, {UINT64_MAX, uint64_t(1) << 30, INT64_MAX},
  };
  for (const auto& c : cases) EXPECT_EQ(DiskSpace::megabytesOf(c.blocks, c.size), c.megabytes) << c.blocks;
}

TEST(DiskSpace, ReadsTheHomeVolume) {
  const QString root = testenv::scratchDir("disk");
  platform::Paths::setRoot(root);
  struct statvfs info {};
  ASSERT_EQ(statvfs(root.toLocal8Bit().constData(), &info), 0);
  const int64_t expected = int64_t(uint64_t(info.f_bavail) * info.f_frsize / 1048576);
  const int64_t got = DiskSpace::getDiskFreeSpace();
  platform::Paths::setRoot(QString());
  EXPECT_GE(got, 0);
  EXPECT_LE(std::llabs(got - expected), 64) << "free space moved by more than 64 MiB meanwhile";
}

TEST(DiskSpace, UnreadableVolumeGivesMinusOne) {
  EXPECT_EQ(DiskSpace::freeMegabytes(testenv::scratchDir("disk") + "/no/such/folder"), -1);
  EXPECT_EQ(DiskSpace::freeMegabytes(QString()), -1);
}
