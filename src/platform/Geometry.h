#pragma once

#include <iosfwd>

namespace platform {

// Point in points, unflipped: origin at the bottom left, y up.
struct Point {
  double x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

// Rectangle in points, unflipped: origin at the bottom left, y up.
struct Rect {
  double x = 0, y = 0, width = 0, height = 0;
  bool operator==(const Rect&) const = default;

  double maxX() const { return x + width; }
  double maxY() const { return y + height; }
  Point origin() const { return {x, y}; }
  Size size() const { return {width, height}; }
  // Half-open containment: the left and bottom edges are inside, the right
  // and top edges are not; an empty rectangle contains nothing.
  bool contains(const Point& p) const;
};

// Printed as "(x, y, w, h)" / "(x, y)" for logs and test failures.
std::ostream& operator<<(std::ostream& os, const Rect& r);
std::ostream& operator<<(std::ostream& os, const Point& p);

}  // namespace platform
