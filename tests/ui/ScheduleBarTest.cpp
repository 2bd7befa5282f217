/*
 * Marks and erases minutes of a day on a bar of cells, by seconds from code and by mouse drags. A
 * day has 1440 cells, with boundaries 0 to 1440 around them. A drag needs painting to be enabled
 * first; the press then fixes the starting boundary and whether the gesture marks or erases, and
 * each move applies that to the cells between the start and the pointer. The tests read the result
 * back as a list of marked cells.
 */
#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "TestEnvironment.h"
#include "ui/BaseNSSchedule.h"
#include "ui/BaseView_UI.h"

using platform::ViewFrame;

namespace {

QList<int> markedCells(const ScheduleTimeView* bar) {
  QList<int> cells;
  for (int i = 0; i < ScheduleTimeView::kCells; ++i) {
    if (bar->cell(i)) cells << i;
  }
  return cells;
}

// Both ends are included, unlike a pair of boundaries: a drag from boundary 21 to 41 gives
// span(21, 40).
QList<int> span(int from, int to) {
  QList<int> cells;
  for (int i = from; i <= to; ++i) cells << i;
  return cells;
}

// A bar 720 points wide: a cell is half a point.
struct Bar {
  // Members are initialised in this order, and each needs the one before it: the window, the
  // control in it, then the control's bar.
  ControlsWindow env{800, 200};
  BaseNSSchedule* control = BaseView_UI::AddScheduleToView({0, 0, 720, 48}, 6, &env.window);
  ScheduleTimeView* bar = control->schedule();

  void press(double x) { send(QEvent::MouseButtonPress, x, Qt::LeftButton); }
  void drag(double x) { send(QEvent::MouseMove, x, Qt::LeftButton); }
  void release(double x) { send(QEvent::MouseButtonRelease, x, Qt::NoButton); }

  // Events with fractional positions, as the arithmetic reads them.
  void send(QEvent::Type type, double x, Qt::MouseButtons buttons) {
    const QPointF local(x, bar->height() / 2.0);
    QMouseEvent event(type, local, bar->mapToGlobal(local), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(bar, &event);
  }
};

}  // namespace

TEST(BaseNSSchedule, FrameAndTag) {
  Bar b;
  EXPECT_EQ(b.control->tag(), 6);
  EXPECT_EQ(ViewFrame::frame(b.bar), (platform::Rect{0, 4, 720, 40}));
  EXPECT_FLOAT_EQ(b.bar->itemWidth(), 0.5f);
}

// Both ends are divided by 60 with the remainder dropped, and the end cell is left out: 30 to 90
// becomes 0 to 1, which is cell 0, and an end of 86399 becomes 1439, which leaves cell 1439 clear.
// Ends outside the day are limited to it, so a range wholly before the day shrinks to nothing.
TEST(BaseNSSchedule, CellsFromCode) {
  const struct {
    const char* name;
    int32_t start, end;
    bool mark;
    QList<int> cells;
  } cases[] = {
      {"whole day", 0, 86400, true, span(0, 1439)},
      {"half a minute each side of the first boundary", 30, 90, true, {0}},
      {"one minute of 13:05", 13 * 3600 + 5 * 60, 13 * 3600 + 6 * 60, true, {785}},
      {"up to one second before midnight", 86340 - 60, 86399, true, {1438}},
      {"reversed", 600, 60, true, {}},
      {"empty", 600, 600, true, {}},
      {"negative start is limited", -5000, 120, true, {0, 1}},
      {"end beyond the day is limited", 86280, 999999, true, {1438, 1439}},
      {"far outside", INT32_MIN, INT32_MIN + 10, true, {}},
      {"erase on a clear bar", 0, 86400, false, {}},
  };
  for (const auto& c : cases) {
    Bar b;
    b.control->SetSchedule(c.start, c.end, c.mark);
    EXPECT_EQ(markedCells(b.bar), c.cells) << c.name;
  }
}

TEST(BaseNSSchedule, ReadingSeconds) {
  Bar b;
  b.control->SetSchedule(0, 86400, true);
  EXPECT_TRUE(b.control->GetSchedule(86399));
  EXPECT_TRUE(b.control->GetSchedule(0));
  // A second outside 0 to 86399 reads as unmarked, even on a full bar.
  EXPECT_FALSE(b.control->GetSchedule(86400));
  EXPECT_FALSE(b.control->GetSchedule(-1));
  EXPECT_FALSE(b.control->GetSchedule(INT32_MAX));
  // Clears cells 60 to 119. Second 3599 is in cell 59 and second 7200 in cell 120, so both
  // neighbours stay marked.
  b.control->SetSchedule(3600, 7200, false);
  EXPECT_FALSE(b.control->GetSchedule(3600));
  EXPECT_TRUE(b.control->GetSchedule(3599));
  EXPECT_TRUE(b.control->GetSchedule(7200));
}

// A position becomes a boundary by dividing by the cell width, dropping the fraction and adding 1:
// 10.2 / 0.5 = 20.4 gives 21.
TEST(BaseNSSchedule, DragPaintsFromThePressAndKeepsWhatItPassed) {
  Bar b;
  b.control->SetTouchEnable(true);
  b.press(10.2);  // boundary 21; cell 21 is clear, so the gesture marks
  EXPECT_EQ(b.bar->startIndex(), 21);
  EXPECT_TRUE(b.bar->drawOrErase());
  EXPECT_TRUE(markedCells(b.bar).isEmpty());  // a press alone changes nothing
  b.drag(20.2);                               // boundary 41
  EXPECT_EQ(markedCells(b.bar), span(21, 40));
  b.drag(5.2);  // boundary 11: cells 11-20 too, 21-40 keep theirs
  EXPECT_EQ(markedCells(b.bar), span(11, 40));
  b.release(5.2);

  // A new press on a marked cell erases.
  b.press(15.2);  // boundary 31, marked
  EXPECT_FALSE(b.bar->drawOrErase());
  b.drag(17.2);  // boundary 35
  // The choice made at the press holds for the whole gesture, so this clears cells 31 to 34 and
  // nothing else.
  EXPECT_EQ(markedCells(b.bar), span(11, 30) + span(35, 40));
}

TEST(BaseNSSchedule, DragLeavingTheBarIsLimited) {
  Bar b;
  b.control->SetTouchEnable(true);
  b.press(715);
  b.drag(5000);  // far right: boundary 1440
  EXPECT_EQ(b.bar->stopIndex(), 1440);
  EXPECT_EQ(markedCells(b.bar), span(1431, 1439));
  // The start stays at 1431, so this move adds cells 0 to 1430 to those the first move marked.
  b.drag(-300);  // far left: boundary 0
  EXPECT_EQ(b.bar->stopIndex(), 0);
  EXPECT_EQ(markedCells(b.bar), span(0, 1439));
  b.press(719.9);  // the last cell decides for the rightmost boundary
  EXPECT_EQ(b.bar->startIndex(), 1440);
  EXPECT_FALSE(b.bar->drawOrErase());
}

TEST(BaseNSSchedule, RealMouseDragAndPaintingOff) {
  Bar b;
  QTest::mousePress(b.bar, Qt::LeftButton, {}, QPoint(100, 10));
  QTest::mouseMove(b.bar, QPoint(200, 10));
  QTest::mouseRelease(b.bar, Qt::LeftButton, {}, QPoint(200, 10));
  EXPECT_TRUE(markedCells(b.bar).isEmpty());  // painting is off after creation

  b.control->SetTouchEnable(true);
  // A whole result still gets the extra 1: 100 / 0.5 = 200 gives 201.
  QTest::mousePress(b.bar, Qt::LeftButton, {}, QPoint(100, 10));  // boundary 201
  b.drag(200);                                                      // boundary 401
  QTest::mouseRelease(b.bar, Qt::LeftButton, {}, QPoint(200, 10));
  EXPECT_EQ(markedCells(b.bar), span(201, 400));
}
