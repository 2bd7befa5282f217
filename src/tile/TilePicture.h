#pragma once

#include "tile/PlanarPicture.h"

#include <QImage>
#include <cstdint>

namespace tile {

// One picture on its way to the screen, with the decoded picture's own
// size, the timestamp of its frame and the decoder generation that made it:
// upright 32-bit pixels at the size the tile shows them (never larger than
// the decoded picture), or for a view about as large as the picture or
// larger, the decoded planes themselves, which the view converts straight
// into the screen's image as it paints.
struct TilePicture {
  QImage image;  // Format_RGB32, top row first
  PlanarPicture planar;  // instead of image
  int width = 0;   // of the decoded picture
  int height = 0;
  int64_t timeStamp = 0;
  uint64_t generation = 0;

  bool IsValid() const { return (!image.isNull() || !planar.IsNull()) && width > 0 && height > 0; }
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
