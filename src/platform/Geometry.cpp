/*
 * Tests points against rectangles and prints both.
 */
#include "platform/Geometry.h"

#include <ostream>

namespace platform {

bool Rect::contains(const Point& p) const {
  // With x 0 and width 10, p.x 0 is inside and 10 is outside.
  return width > 0 && height > 0 && p.x >= x && p.x < maxX() && p.y >= y && p.y < maxY();
}

std::ostream& operator<<(std::ostream& os, const Rect& r) {
  return os << '(' << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ')';
}

std::ostream& operator<<(std::ostream& os, const Point& p) { return os << '(' << p.x << ", " << p.y << ')'; }

}  // namespace platform
