#pragma once

namespace platform {

// The application-wide pointer shape: it stays until the next set; the arrow
// gives back the normal pointer of every widget.
class Cursor {
 public:
  enum class Shape { Arrow, OpenHand, ClosedHand, PointingHand };
  static void set(Shape shape);
};

}  // namespace platform
