#pragma once

#include <QPointer>

#include "platform/Geometry.h"
#include "platform/ScrollView.h"
#include "ui/MMScroller.h"

// The skinned scroll view: the overlay knob over the right edge of the
// content (no room kept for it, no horizontal scroller), an optional one
// point line border, and a height that follows the parent's.
class BaseNSScrollView : public platform::ScrollView {
  Q_OBJECT
 public:
  explicit BaseNSScrollView(const platform::Rect& frame);
  // Always borderless, whatever the flag says.
  BaseNSScrollView(const platform::Rect& frame, bool border);

  bool hasBorder() const { return m_bHasBorder != 0; }
  MMScroller* scroller() const { return m_scroller; }
  // Lays out the content and the scroller from the bounds.
  void tile();
  // The frames tile gives, unflipped, in the view's own points.
  platform::Rect contentFrame() const;
  platform::Rect scrollerFrame() const;
  // The knob width for the screen the client is on: 15 above 1200 px, else 10.
  static double scrollerWidth();

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void enterEvent(QEnterEvent* event) override;

 private:
  void build(bool bordered);

  int8_t m_bHasBorder = 0;
  QPointer<MMScroller> m_scroller;
};
