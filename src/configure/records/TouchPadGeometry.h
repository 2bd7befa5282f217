#pragma once

#include <QPointF>

namespace configure {

// The arithmetic of the overlay position pad: a point on the pad (x from
// the left, y from the top, in points) read as percentages, and where a
// position in percent puts the sample label. A pad of no width or height
// reads 0.
class TouchPadGeometry {
 public:
  struct Percent {
    int x = 0;
    int y = 0;
    bool operator==(const Percent&) const = default;
  };

  static Percent read(QPointF fromTopLeft, double width, double height);
  // The label's lower left corner, from the top left of the pad.
  static QPointF labelCorner(double xPercent, double yPercent, double width, double height);

 private:
  static int axis(double v, double size);
};

}  // namespace configure
