/*
 * Both axes of a point go through one helper that clamps to the pad before scaling; labelCorner()
 * scales back without clamping.
 */
#include "configure/records/TouchPadGeometry.h"

namespace configure {

int TouchPadGeometry::axis(double v, double size) {
  if (!(size > 0)) return 0;
  if (!(v > 0)) v = 0;
  // On a pad 200 wide, 200 becomes 199 and reads 99.
  if (v >= size) v = size - 1;
  return static_cast<int>(v * 100 / size);
}

TouchPadGeometry::Percent TouchPadGeometry::read(QPointF p, double width, double height) {
  return {axis(p.x(), width), axis(p.y(), height)};
}

QPointF TouchPadGeometry::labelCorner(double xPercent, double yPercent, double width, double height) {
  return {width * xPercent / 100, height * yPercent / 100};
}

}  // namespace configure
