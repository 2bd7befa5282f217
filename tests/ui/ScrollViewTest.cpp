/*
 * Scrolls documents in views whose origin is at the bottom, and checks position, layout, wheel
 * handling and the fading knob of the custom scroller. The scroll bar counts down from the top
 * while the visible rectangle counts up from the bottom, so for an unflipped document the bar's
 * value plus y is the document height minus the view height. The knob tests advance the fixture's
 * clock by hand to step through its hold and fade. Tests that depend on the screen width set it
 * before they build the view.
 */
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>
#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "TestEnvironment.h"
#include "platform/ScrollView.h"
#include "ui/BaseNSScrollView.h"
#include "ui/BaseView_UI.h"
#include "ui/NewScrollView.h"

using platform::Rect;
using platform::ViewFrame;

namespace {

// At 180 the document is narrower than the 200 wide views here, so its height alone decides how
// far they scroll.
QWidget* document(double height) {
  auto* doc = new QWidget;
  ViewFrame::setFrame(doc, {0, 0, 180, height});
  return doc;
}

// Qt reports 120 for one notch of a common mouse wheel, positive when turned away from the user,
// which scrolls up. sendEvent delivers before it returns, so the caller can check the position at
// once.
void wheel(QWidget* target, int delta) {
  const QPointF pos = target->rect().center();
  QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(target, &event);
}

}  // namespace

// With a document of 400 in a view of 100 the bar runs from 0 to 300 and its value is 300 - y, so
// y 120 gives 180.
TEST(ScrollView, TallerDocumentShowsItsBottomAndScrollPointCountsFromThere) {
  ControlsWindow env;
  platform::ScrollView* scroll = BaseView_UI::AddScrollViewToView({0, 0, 200, 100}, 0, &env.window);
  QWidget* doc = document(400);
  scroll->setDocumentView(doc);
  EXPECT_EQ(scroll->documentVisibleRect().y, 0);
  EXPECT_EQ(scroll->verticalScrollBar()->value(), 300);  // the bottom is on screen

  scroll->scrollPoint({0, 120});
  EXPECT_EQ(scroll->documentVisibleRect().y, 120);
  EXPECT_EQ(scroll->verticalScrollBar()->value(), 180);
  scroll->scrollPoint({0, 5000});  // clamped to the top
  EXPECT_EQ(scroll->documentVisibleRect().y, 300);
  scroll->scrollPoint({0, -20});
  EXPECT_EQ(scroll->documentVisibleRect().y, 0);

  // Growing the document keeps the visible part where it was, from the bottom.
  scroll->scrollPoint({0, 120});
  ViewFrame::setFrame(doc, {0, 0, 180, 600});
  EXPECT_EQ(scroll->documentVisibleRect().y, 120);
  // The value has to move from 180 to 380 for the same part to stay in view.
  EXPECT_EQ(scroll->verticalScrollBar()->value(), 600 - 100 - 120);
  // Shrinking below the visible origin clamps it.
  ViewFrame::setFrame(doc, {0, 0, 180, 150});
  EXPECT_EQ(scroll->documentVisibleRect().y, 50);
  ViewFrame::setFrame(doc, {0, 0, 180, 400});
  // The earlier origin of 120 is not remembered: once limited to 150 - 100 = 50, it stays there
  // when the document grows again.
  EXPECT_EQ(scroll->documentVisibleRect().y, 50);
}

// Pages side by side in one wide document, as the live grids are: scrolling
// to a page's x shows that page and no other.
TEST(ScrollView, ScrollPointTakesXAsWellAsY) {
  ControlsWindow env;
  auto* scroll = env.add(new platform::ScrollView({0, 0, 200, 100}));
  auto* doc = new QWidget;
  ViewFrame::setFrame(doc, {0, 0, 800, 100});
  const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow};
  for (int page = 0; page < 4; ++page) {
    auto* face = new QWidget;
    face->setAutoFillBackground(true);
    QPalette palette = face->palette();
    palette.setColor(QPalette::Window, colours[page]);
    face->setPalette(palette);
    ViewFrame::setFrame(face, {page * 200.0, 0, 200, 100});
    ViewFrame::addSubview(doc, face);
  }
  scroll->setDocumentView(doc);
  env.window.show();
  // The order jumps both ways and skips pages, so a view that just moves on by one page would
  // fail.
  for (int page : {1, 3, 2, 0}) {
    SCOPED_TRACE(page);
    scroll->scrollPoint({page * 200.0, 0});
    EXPECT_EQ(scroll->documentVisibleRect().x, page * 200);
    EXPECT_EQ(scroll->documentVisibleRect().y, 0);
    const QImage shown = scroll->grab().toImage();
    EXPECT_EQ(QColor(shown.pixel(5, 5)), colours[page]);
    // Together with the opposite corner above, this shows that no strip of a neighbouring page is
    // visible at either side.
    EXPECT_EQ(QColor(shown.pixel(shown.width() - 5, shown.height() - 5)), colours[page]);
  }
  scroll->scrollPoint({5000, 0});  // clamped to the last page
  EXPECT_EQ(scroll->documentVisibleRect().x, 600);
  scroll->scrollPoint({-50, 0});
  EXPECT_EQ(scroll->documentVisibleRect().x, 0);
  // Narrowing the document below the origin pulls it back.
  scroll->scrollPoint({600, 0});
  ViewFrame::setFrame(doc, {0, 0, 400, 100});
  // A document of 400 in a view of 200 leaves 200 as the furthest origin.
  EXPECT_EQ(scroll->documentVisibleRect().x, 200);
}

TEST(ScrollView, OperatorScrollingMovesTheOriginAndAFlippedListStartsAtItsTop) {
  ControlsWindow env;
  auto* scroll = env.add(new platform::ScrollView({0, 0, 200, 100}));
  scroll->setDocumentView(document(400));
  // The view starts at the bottom, so turning up is the direction that has room to move.
  wheel(scroll->viewport(), 120);  // up
  EXPECT_GT(scroll->documentVisibleRect().y, 0);

  auto* list = env.add(new platform::ScrollView({0, 200, 200, 100}));
  // The second argument flips the document: y then counts down from its top, so y and the bar's
  // value are the same number.
  list->setDocumentView(document(400), true);
  EXPECT_EQ(list->verticalScrollBar()->value(), 0);
  list->scrollPoint({0, 50});
  EXPECT_EQ(list->verticalScrollBar()->value(), 50);
}

// The scroller is 15 wide on screens wider than 1200 and 10 wide otherwise, and ends at the view's
// right edge: 200 - 15 = 185. The content is not narrowed for it, so the two overlap. A border
// insets the content by 1 at the left and right and moves it down by 1.
TEST(BaseNSScrollView, TileAtInjectedScreenWidths) {
  const struct {
    const char* name;
    QSize screen;
    bool bordered;
    Rect content, scroller;
  } cases[] = {
      {"wide screen, border", {1440, 900}, true, {1, -1, 198, 100}, {185, 0, 15, 100}},
      {"narrow screen, border", {1024, 768}, true, {1, -1, 198, 100}, {190, 0, 10, 100}},
      {"exactly 1200", {1200, 800}, true, {1, -1, 198, 100}, {190, 0, 10, 100}},
      {"no border", {1440, 900}, false, {0, 0, 200, 100}, {185, 0, 15, 100}},
  };
  for (const auto& c : cases) {
    ControlsWindow env;
    platform::Screen::setSizeForTests(c.screen);
    // The overload with the extra true builds the view without a border.
    BaseNSScrollView* scroll = c.bordered ? BaseView_UI::AddBaseScrollViewToView({0, 0, 200, 100}, 0, &env.window)
                                          : BaseView_UI::AddBaseScrollViewToView({0, 0, 200, 100}, 0, true, &env.window);
    scroll->tile();
    EXPECT_EQ(scroll->hasBorder(), c.bordered) << c.name;
    EXPECT_EQ(scroll->contentFrame(), c.content) << c.name;
    EXPECT_EQ(scroll->scrollerFrame(), c.scroller) << c.name;
    // Frames count y up and Qt's geometry counts it down, so the conversion needs the height of
    // the enclosing view, 100 here.
    EXPECT_EQ(scroll->scroller()->geometry(), ViewFrame::toQt(c.scroller, 100)) << c.name;
    const QRect viewport = scroll->viewport()->geometry();
    EXPECT_EQ(viewport, ViewFrame::toQt(c.content, 100)) << c.name;
  }
}

TEST(BaseNSScrollView, HeightFollowsTheParent) {
  ControlsWindow env;
  auto* parent = env.add(new QWidget);
  ViewFrame::setFrame(parent, {0, 0, 300, 300});
  BaseNSScrollView* scroll = BaseView_UI::AddBaseScrollViewToView({10, 10, 200, 100}, 0, parent);
  ViewFrame::setFrame(parent, {0, 0, 300, 350});
  // The view takes all of the parent's extra 50 in height, while its distance of 10 from the
  // bottom stays.
  EXPECT_EQ(ViewFrame::frame(scroll), (Rect{10, 10, 200, 150}));
}

TEST(NewScrollView, SwallowsTheWheel) {
  ControlsWindow env;
  // Qt passes a wheel event that a widget ignores on to its parent, so this counter sees what the
  // scroll view lets through.
  struct WheelCounter : QWidget {
    int wheels = 0;
    void wheelEvent(QWheelEvent* e) override {
      ++wheels;
      e->accept();
    }
  };
  auto* outer = env.add(new WheelCounter);
  ViewFrame::setFrame(outer, {0, 0, 400, 400});
  auto* scroll = new NewScrollView({0, 0, 200, 100});
  ViewFrame::addSubview(outer, scroll);
  scroll->setDocumentView(document(400));
  const int before = scroll->verticalScrollBar()->value();
  wheel(scroll->viewport(), 120);
  wheel(scroll->viewport(), -120);
  EXPECT_EQ(scroll->verticalScrollBar()->value(), before);
  EXPECT_EQ(outer->wheels, 0);
}

TEST(MMScroller, KnobShowsHoldsAndFades) {
  ControlsWindow env;
  platform::Screen::setSizeForTests(QSize(1440, 900));
  BaseNSScrollView* scroll = BaseView_UI::AddBaseScrollViewToView({0, 0, 200, 100}, 0, &env.window);
  scroll->setDocumentView(document(400));
  MMScroller* knob = scroll->scroller();
  // Long enough for a full hold and fade, so that the test starts from a hidden knob whatever the
  // set-up above has shown.
  env.clock.advance(2000);
  EXPECT_EQ(knob->animationStep(), 0);

  scroll->scrollPoint({0, 100});
  EXPECT_DOUBLE_EQ(knob->knobAlpha(), 0.5);
  env.clock.advance(499);
  EXPECT_DOUBLE_EQ(knob->knobAlpha(), 0.5);
  env.clock.advance(1);  // the hold ends: fading starts, one step every 30 ms
  EXPECT_EQ(knob->animationStep(), 9);
  // 8 intervals lead from step 9 to step 1 and one more hides the knob, which makes 500 + 9 * 30 =
  // 770 ms after the scroll.
  env.clock.advance(30 * 8);
  EXPECT_EQ(knob->animationStep(), 1);
  env.clock.advance(30);
  EXPECT_EQ(knob->animationStep(), 0);
  env.clock.advance(1000);
  EXPECT_EQ(knob->animationStep(), 0);
  // Once the knob is hidden, no timer may stay behind.
  EXPECT_EQ(env.clock.pendingCount(), 0);

  // The same value again does not show it.
  knob->setFloatValue(scroll->verticalScrollBar()->value());
  EXPECT_EQ(knob->animationStep(), 0);

  // Knob geometry: 6 wide, moved off the left edge, its length from the page.
  const QRectF r = knob->knobRect();
  EXPECT_DOUBLE_EQ(r.width(), 6);
  EXPECT_DOUBLE_EQ(r.left(), 6);
  // The knob's share of the track is the view's share of the document: a quarter of 100 is 25,
  // give or take 1.
  EXPECT_NEAR(r.height(), 100.0 * 100 / 400, 1);
}

TEST(MMScroller, DraggingTheKnobScrollsAndKeepsItShown) {
  ControlsWindow env;
  platform::Screen::setSizeForTests(QSize(1440, 900));
  BaseNSScrollView* scroll = BaseView_UI::AddBaseScrollViewToView({0, 0, 200, 100}, 0, &env.window);
  scroll->setDocumentView(document(400));
  MMScroller* knob = scroll->scroller();
  const QPoint grip = knob->knobRect().center().toPoint();
  QTest::mousePress(knob, Qt::LeftButton, {}, grip);
  QTest::mouseMove(knob, grip - QPoint(0, 40));
  // Far longer than the 770 ms of hold and fade, yet the knob stays at step 10, fully shown,
  // because the button is still down.
  env.clock.advance(5000);
  EXPECT_EQ(knob->animationStep(), 10);
  // The view started at its bottom, value 300, so dragging the knob up lowers the value and raises
  // y.
  EXPECT_LT(scroll->verticalScrollBar()->value(), 300);
  EXPECT_GT(scroll->documentVisibleRect().y, 0);
  QTest::mouseRelease(knob, Qt::LeftButton, {}, grip - QPoint(0, 40));
  // The hold begins at the release, and 800 ms covers the 770 needed to hide the knob.
  env.clock.advance(500 + 300);
  EXPECT_EQ(knob->animationStep(), 0);
}
