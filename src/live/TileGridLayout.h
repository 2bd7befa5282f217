#pragma once

#include "platform/Geometry.h"

#include <cstdint>
#include <vector>

// Where the cells of a display mode lie in a grid of the given size, in the
// order in which they are given out to tiles. Modes 1, 4, 6, 8, 9, 13 and 16
// are known; any other mode has no cells.
class TileGridLayout {
 public:
  static bool IsKnownMode(int32_t mode);
  static std::vector<platform::Rect> Cells(int32_t mode, double width, double height);
};
