#pragma once

#include <QImage>
#include <cstdint>

namespace tile {

// One picture on its way to the screen: upright 32-bit pixels at the size
// the tile shows them (never larger than the decoded picture), with the
// decoded picture's own size, the timestamp of its frame and the decoder
// generation that made it.
struct TilePicture {
  QImage image;  // Format_RGB32, top row first
  int width = 0;   // of the decoded picture
  int height = 0;
  int64_t timeStamp = 0;
  uint64_t generation = 0;

  bool IsValid() const { return !image.isNull() && width > 0 && height > 0; }
};

// What a decode thread reports to the tile's owner, one per event and in
// order: each shown picture's timestamp, and the frame indexes of the
// playback feedback.
struct TileReport {
  enum class Kind { TimeStamp, Index };
  Kind kind = Kind::TimeStamp;
  int64_t value = 0;
  uint64_t generation = 0;
};

}  // namespace tile
