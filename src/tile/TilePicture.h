#pragma once

#include <QByteArray>
#include <cstdint>

namespace tile {

// One converted picture on its way to the screen: a complete 24-bit
// bottom-up bitmap image (66-byte header, then blue-green-red rows without
// padding), with the timestamp of its frame and the decoder generation
// that made it.
struct TilePicture {
  static constexpr int kHeaderBytes = 66;

  QByteArray bitmap;
  int width = 0;
  int height = 0;
  int64_t timeStamp = 0;
  uint64_t generation = 0;

  const uchar* Pixels() const { return reinterpret_cast<const uchar*>(bitmap.constData()) + kHeaderBytes; }
  bool IsValid() const {
    return width > 0 && height > 0 && bitmap.size() >= kHeaderBytes + qsizetype(width) * height * 3;
  }
};

}  // namespace tile
