#pragma once

namespace platform {

// Rectangle in points, unflipped: origin at the bottom left, y up.
struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
};

}  // namespace platform
