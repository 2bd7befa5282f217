/*
 * Asks statvfs for a volume's free blocks and turns them into whole MiB.
 */
#include "platform/DiskSpace.h"

#include <sys/statvfs.h>

#include <QFile>
#include <limits>

#include "platform/Paths.h"

namespace platform {

int64_t DiskSpace::getDiskFreeSpace() { return freeMegabytes(Paths::homeDir()); }

int64_t DiskSpace::freeMegabytes(const QString& path) {
  struct statvfs info {};
  if (path.isEmpty() || statvfs(QFile::encodeName(path).constData(), &info) != 0) return -1;
  // f_bavail counts the blocks open to unprivileged users, in units of f_frsize.
  return megabytesOf(uint64_t(info.f_bavail), uint64_t(info.f_frsize));
}

int64_t DiskSpace::megabytesOf(uint64_t blocks, uint64_t blockSize) {
  // The product of two 64-bit values can need 128 bits. 1000 blocks of 4096 bytes give 4096000 /
  // 1048576 = 3 MiB.
  const unsigned __int128 bytes = static_cast<unsigned __int128>(blocks) * blockSize;
  const unsigned __int128 megabytes = bytes / 1048576u;
  constexpr auto kMax = static_cast<unsigned __int128>(std::numeric_limits<int64_t>::max());
  return megabytes > kMax ? std::numeric_limits<int64_t>::max() : int64_t(megabytes);
}

}  // namespace platform
