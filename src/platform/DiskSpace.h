#pragma once

#include <QString>
#include <cstdint>

namespace platform {

class DiskSpace {
 public:
  // Free MiB of the volume holding the home folder (rounded down), or -1
  // when it cannot be read.
  static int64_t getDiskFreeSpace();
  // The same for any path.
  static int64_t freeMegabytes(const QString& path);
  // Whole MiB in blocks x blockSize bytes, without overflow.
  static int64_t megabytesOf(uint64_t blocks, uint64_t blockSize);
};

}  // namespace platform
