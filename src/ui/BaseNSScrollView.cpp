#include "ui/BaseNSScrollView.h"

#include <QResizeEvent>
#include <QScrollBar>
#include <cmath>

#include "platform/Colors.h"
#include "platform/Layer.h"
#include "platform/Screen.h"
#include "platform/ViewFrame.h"

using platform::Rect;
using platform::ViewFrame;

BaseNSScrollView::BaseNSScrollView(const Rect& frame) : ScrollView(frame) { build(true); }

BaseNSScrollView::BaseNSScrollView(const Rect& frame, bool /*border: always off*/) : ScrollView(frame) { build(false); }

void BaseNSScrollView::build(bool bordered) {
  m_bHasBorder = bordered ? 1 : 0;
  if (bordered) platform::Layer::setBorder(this, 1, platform::Colors::rgb(0.5, 0.5, 0.5));
  ViewFrame::setHeightSizable(this, true);
  m_scroller = new MMScroller(this);
  m_scroller->setScrollBar(verticalScrollBar());
  tile();
}

double BaseNSScrollView::scrollerWidth() {
  const QSize screen = platform::Screen::size();
  return screen.width() > 1200 ? 15 : 10;
}

Rect BaseNSScrollView::contentFrame() const {
  const Rect b{0, 0, double(width()), double(height())};
  if (!m_bHasBorder) return b;
  return {b.x + 1, b.y - 1, b.width - 2, b.height};
}

Rect BaseNSScrollView::scrollerFrame() const {
  const double s = scrollerWidth();
  return {width() - s, 0, s, double(height())};
}

void BaseNSScrollView::tile() {
  const Rect c = contentFrame();
  const int h = height();
  // The content rectangle as margins around the viewport (Qt: top down).
  const int left = int(std::lround(c.x));
  const int top = int(std::lround(h - c.maxY()));
  const int right = int(std::lround(width() - c.maxX()));
  const int bottom = int(std::lround(c.y));
  setViewportMargins(left, top, right, bottom);
  if (m_scroller) {
    m_scroller->setGeometry(ViewFrame::toQt(scrollerFrame(), h));
    m_scroller->raise();
  }
}

void BaseNSScrollView::showEvent(QShowEvent* event) {
  ScrollView::showEvent(event);
  // As a scroll view comes into sight with more than it shows, its knob shows for a moment.
  if (m_scroller && verticalScrollBar()->maximum() > verticalScrollBar()->minimum()) m_scroller->_showKnob();
}

void BaseNSScrollView::enterEvent(QEnterEvent* event) {
  ScrollView::enterEvent(event);
  // The pointer coming over a view with more than it shows brings up the knob.
  if (m_scroller && verticalScrollBar()->maximum() > verticalScrollBar()->minimum()) m_scroller->_showKnob();
}

void BaseNSScrollView::resizeEvent(QResizeEvent* event) {
  ScrollView::resizeEvent(event);
  tile();
}
