#include "platform/Geometry.h"

namespace platform {

bool Rect::contains(const Point& p) const {
  return width > 0 && height > 0 && p.x >= x && p.x < maxX() && p.y >= y && p.y < maxY();
}

}  // namespace platform
