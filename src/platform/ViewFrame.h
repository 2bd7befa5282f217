#pragma once

#include <QRect>

#include "platform/Geometry.h"

class QWidget;

namespace platform {

// Unflipped frames for any widget. A frame is given in the parent's
// coordinates with the origin at its bottom left; the widget's Qt geometry is
// (x, parentHeight - y - height, width, height). When a parent changes height
// every framed child keeps its bottom and left margins (its unflipped frame is
// unchanged), or, when marked height-sizable, its top and bottom margins.
// A widget without a parent keeps its frame until it is added to one.
class ViewFrame {
 public:
  static void setFrame(QWidget* view, const Rect& frame);
  static Rect frame(QWidget* view);
  static void setFrameSize(QWidget* view, const Size& size);
  static void setFrameOrigin(QWidget* view, const Point& origin);
  // The frame moved to (0, 0): the view's own bounds.
  static Rect bounds(QWidget* view);

  // Makes child a subview of parent (which then owns it), at its frame,
  // above the other subviews, and shown unless it was hidden on purpose.
  static void addSubview(QWidget* parent, QWidget* child);
  // Takes the view out of its parent; it is deleted later unless a keeper
  // holds it (setKept), in which case it can be added again.
  static void removeFromSuperview(QWidget* view);
  static void setKept(QWidget* view, bool kept);

  // The view grows and shrinks with its parent's height.
  static void setHeightSizable(QWidget* view, bool sizable);

  // Qt rectangle of an unflipped frame inside a parent of the given height,
  // and back. Edges are rounded separately so that adjacent frames meet.
  static QRect toQt(const Rect& frame, int parentHeight);
  static Rect fromQt(const QRect& geometry, int parentHeight);

  // Re-places the framed children of parent after a height change that no
  // resize event has reported yet (a hidden parent). Safe to call anytime.
  static void relayout(QWidget* parent);
};

}  // namespace platform
