/*
 * Checks how frames measured from a parent's bottom-left corner turn into Qt geometry measured
 * from its top-left. The ViewFrame tests build parentless widgets with framed(), hand them to a
 * parent on the stack through addSubview, and compare the remembered frame with the resulting
 * QRect. The flip depends on the parent's height, so several tests resize the parent and check
 * which of the two stays put. The last two cover the conversion of points between views and the
 * edges of Rect.
 */
#include "platform/ViewFrame.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/ViewPoint.h"
#include "TestEnvironment.h"

using platform::Point;
using platform::Rect;
using platform::ViewFrame;

namespace {

// The widget has no parent yet, so the frame can only be remembered here; it becomes a position
// once addSubview supplies a parent height. The caller owns the widget until a parent takes it
// over.
QWidget* framed(const Rect& frame) {
  auto* w = new QWidget;
  ViewFrame::setFrame(w, frame);
  return w;
}

}  // namespace

TEST(ViewFrame, ChildIsPlacedFromTheBottomLeft) {
  QWidget parent;
  parent.resize(400, 300);
  QWidget* child = framed({10, 20, 100, 50});
  ViewFrame::addSubview(&parent, child);
  EXPECT_EQ(child->geometry(), QRect(10, 300 - 20 - 50, 100, 50));
  EXPECT_EQ(ViewFrame::frame(child), (Rect{10, 20, 100, 50}));
  EXPECT_EQ(child->parentWidget(), &parent);
}

TEST(ViewFrame, ChildrenKeepTheirFramesWhenTheParentHeightChanges) {
  // The last frame has half-pixel offsets: at height 500 its Qt y is 500 - 16.5 - 27 = 456.5,
  // rounded to 457. It must still read back as 5.5 and 16.5, so the frame cannot be derived from
  // the rounded geometry.
  const Rect frames[] = {{0, 0, 50, 50}, {10, 200, 30, 40}, {100, 250, 300, 50}, {5.5, 16.5, 94, 27}};
  // Qt holds back the resize event of a widget that is not shown, so a hidden parent tests a
  // different path from a shown one.
  for (const bool shown : {false, true}) {
    SCOPED_TRACE(shown ? "shown parent" : "hidden parent");
    QWidget parent;
    parent.resize(400, 300);
    if (shown) parent.show();
    std::vector<QWidget*> children;
    for (const Rect& f : frames) {
      children.push_back(framed(f));
      ViewFrame::addSubview(&parent, children.back());
    }
    // At 120 the second frame lands at 120 - 200 - 40 = -120, above the parent's top, and has to
    // come back at 300.
    for (const int height : {500, 120, 300}) {
      parent.resize(400, height);
      for (size_t i = 0; i < children.size(); ++i) {
        const Rect f = frames[i];
        EXPECT_EQ(ViewFrame::frame(children[i]), f) << "height " << height;
        EXPECT_EQ(children[i]->geometry(), ViewFrame::toQt(f, height));
        EXPECT_EQ(children[i]->y(), qRound(height - f.y - f.height)) << "height " << height;
      }
    }
  }
}

TEST(ViewFrame, HeightSizableChildKeepsBothMargins) {
  QWidget parent;
  parent.resize(200, 300);
  QWidget* child = framed({0, 10, 200, 250});
  ViewFrame::setHeightSizable(child, true);
  ViewFrame::addSubview(&parent, child);
  // The 100 extra pixels go into the child's height, 250 to 350; the top margin stays 300 - 10 -
  // 250 = 40.
  parent.resize(200, 400);
  EXPECT_EQ(ViewFrame::frame(child), (Rect{0, 10, 200, 350}));
  EXPECT_EQ(child->geometry(), QRect(0, 40, 200, 350));
}

TEST(ViewFrame, NestedFramesFollowTheirOwnParents) {
  QWidget root;
  root.resize(300, 300);
  QWidget* middle = framed({0, 0, 300, 200});
  ViewFrame::setHeightSizable(middle, true);
  ViewFrame::addSubview(&root, middle);
  QWidget* leaf = framed({20, 30, 40, 40});
  ViewFrame::addSubview(middle, leaf);
  // Growing the root stretches middle from 200 to 250, and that new height moves leaf from Qt y
  // 130 to 180.
  root.resize(300, 350);
  EXPECT_EQ(ViewFrame::frame(middle).height, 250);
  EXPECT_EQ(ViewFrame::frame(leaf), (Rect{20, 30, 40, 40}));
  EXPECT_EQ(leaf->y(), 250 - 30 - 40);
}

TEST(ViewFrame, ChildAddedToAShownParentIsVisible) {
  QWidget parent;
  parent.resize(100, 100);
  parent.show();
  QWidget* child = framed({0, 0, 10, 10});
  ViewFrame::addSubview(&parent, child);
  // Qt leaves a child added to a visible parent hidden until it is shown, so addSubview has to
  // show it.
  EXPECT_TRUE(child->isVisible());

  QWidget* hidden = framed({0, 0, 10, 10});
  hidden->hide();
  ViewFrame::addSubview(&parent, hidden);
  EXPECT_FALSE(hidden->isVisible()) << "a view hidden on purpose stays hidden";
}

TEST(ViewFrame, AddedChildLiesAboveItsSiblings) {
  QWidget parent;
  parent.resize(100, 100);
  QWidget* first = framed({0, 0, 100, 100});
  QWidget* second = framed({0, 0, 100, 100});
  ViewFrame::addSubview(&parent, first);
  ViewFrame::addSubview(&parent, second);
  EXPECT_EQ(parent.childAt(50, 50), second);
}

TEST(ViewFrame, RemovedViewIsDeletedUnlessKept) {
  QWidget parent;
  parent.resize(100, 100);
  QPointer<QWidget> dropped = framed({1, 2, 3, 4});
  QPointer<QWidget> kept = framed({5, 6, 7, 8});
  ViewFrame::addSubview(&parent, dropped);
  ViewFrame::addSubview(&parent, kept);
  ViewFrame::setKept(kept, true);
  ViewFrame::removeFromSuperview(dropped);
  ViewFrame::removeFromSuperview(kept);
  // No event loop runs in this test, so the deferred deletes are delivered by hand.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(dropped.isNull());
  ASSERT_FALSE(kept.isNull());
  EXPECT_EQ(kept->parentWidget(), nullptr);
  EXPECT_EQ(ViewFrame::frame(kept), (Rect{5, 6, 7, 8}));
  ViewFrame::addSubview(&parent, kept);
  EXPECT_EQ(kept->geometry(), QRect(5, 100 - 6 - 8, 7, 8));
}

TEST(ViewFrame, FrameSetWhileDetachedIsAppliedWhenAdded) {
  QWidget* child = framed({30, 40, 50, 60});
  EXPECT_EQ(ViewFrame::frame(child), (Rect{30, 40, 50, 60}));
  QWidget parent;
  parent.resize(200, 200);
  ViewFrame::addSubview(&parent, child);
  EXPECT_EQ(child->geometry(), QRect(30, 100, 50, 60));
}

TEST(ViewPoint, ConvertsBetweenQtPositionsAndPoints) {
  QWidget window;
  window.resize(400, 300);
  QWidget* child = framed({100, 50, 200, 100});
  ViewFrame::addSubview(&window, child);
  // Qt (10, 20) inside the child is 10 right of its left and 20 below its top.
  EXPECT_EQ(platform::ViewPoint::locationInView(child, QPointF(10, 20)), (Point{10, 80}));
  EXPECT_EQ(platform::ViewPoint::windowPoint(child, QPointF(10, 20)), (Point{110, 130}));
  // A null view stands for window coordinates: 110 - 100 = 10 and 130 - 50 = 80.
  EXPECT_EQ(platform::ViewPoint::convertPoint({110, 130}, nullptr, child), (Point{10, 80}));
  EXPECT_EQ(platform::ViewPoint::convertPoint({10, 80}, child, &window), (Point{110, 130}));
}

TEST(Rect, ContainmentIsHalfOpen) {
  const Rect r{10, 20, 30, 40};
  const struct {
    Point p;
    bool inside;
  } cases[] = {{{10, 20}, true}, {{39.9, 59.9}, true}, {{40, 30}, false}, {{20, 60}, false}, {{9.9, 30}, false}, {{20, 19.9}, false}};
  for (const auto& c : cases) EXPECT_EQ(r.contains(c.p), c.inside) << c.p;
  // A width of 0 leaves no x with 0 <= x < 0, so not even the corner is inside.
  EXPECT_FALSE((Rect{0, 0, 0, 10}).contains({0, 0}));
}
