#pragma once

// What the tile's fuzz targets share: the application object, and the
// cutting of the input into frames. Each frame is a 2-byte header (12 bits
// of length less one, three bits of time step, the key flag) and its bytes.
#include "device/CFrame.h"

#include <QCoreApplication>
#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace tilefuzz {

inline void init(int* argc, char*** argv) {
  static QCoreApplication app(*argc, *argv);
  QLoggingCategory::setFilterRules(QStringLiteral("cms.*=false"));
}

// Calls take(std::unique_ptr<device::CFrame>) for each frame of the input.
template <typename Take>
void forEachFrame(const uint8_t* data, size_t size, Take take) {
  int64_t timeStamp = 1'000'000;
  size_t at = 0;
  while (at + 2 <= size) {
    const size_t length = (size_t{data[at]} << 4 | data[at + 1] >> 4) + 1;
    const bool key = data[at + 1] & 1;
    timeStamp += int64_t(data[at + 1] & 0x0E) * 10'000;
    at += 2;
    const size_t n = length < size - at ? length : size - at;
    if (n == 0) break;
    take(device::CFrame::init(data + at, int(n), 0, key, timeStamp, 1, 0));
    at += n;
  }
}

}  // namespace tilefuzz
