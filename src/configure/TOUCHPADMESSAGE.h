#pragma once

#include <QPointF>

// The owner of the overlay position pad: told where the pointer is on the
// pad, x from the left and y from the top, in points.
class TOUCHPADMESSAGE {
 public:
  virtual ~TOUCHPADMESSAGE() = default;
  virtual void OnTouchMessage(QPointF point) = 0;
};
