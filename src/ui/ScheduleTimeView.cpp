/*
 * Holds a mark for each minute of a day, set by SetSchedule or by dragging, and paints them as
 * bars. A press changes no cell: it stores the start boundary and the mode, which the moves after
 * it apply.
 */
#include "ui/ScheduleTimeView.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "platform/Colors.h"
#include "platform/ViewFrame.h"
#include "platform/ViewPoint.h"

namespace {
int32_t limitBoundary(int64_t k) { return int32_t(std::clamp<int64_t>(k, 0, ScheduleTimeView::kCells)); }
}  // namespace

ScheduleTimeView::ScheduleTimeView(const platform::Rect& frame) : m_fItemWidth(float(frame.width / kCells)) {
  platform::ViewFrame::setFrame(this, frame);
}

// Nothing is checked here: from and to must lie in 0 to 1440, which both callers ensure by
// limiting their boundaries.
void ScheduleTimeView::setCells(int32_t from, int32_t to, bool marked) {
  for (int32_t i = from; i < to; ++i) bMinitueState[size_t(i)] = marked ? 1 : 0;
}

void ScheduleTimeView::SetSchedule(int32_t start, int32_t end, bool drawOrErase) {
  // Seconds are cut to whole minutes: 90 to 200 gives boundaries 1 and 3, which covers cells 1 and
  // 2.
  const int32_t a = limitBoundary(start / 60);
  const int32_t b = limitBoundary(end / 60);
  if (b <= a) return;
  setCells(a, b, drawOrErase);
  m_iStartIndex = a;
  m_iStopIndex = b;
  update();
}

bool ScheduleTimeView::GetSchedule(int32_t seconds) const {
  if (seconds < 0 || seconds >= kDaySeconds) return false;
  return cell(seconds / 60);
}

int32_t ScheduleTimeView::boundaryAt(double x) const {
  if (m_fItemWidth <= 0 || !std::isfinite(x)) return 0;
  // With cells 0.5 wide, x 10.2 gives 20.4 + 1, cut to 21: the right edge of cell 20.
  const double k = std::trunc(x / m_fItemWidth + 1);
  // Clamped while still a double, because converting one too large for the integer type is
  // undefined.
  return limitBoundary(int64_t(std::clamp(k, -1.0, double(kCells) + 1)));
}

void ScheduleTimeView::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (!m_bTouchEnable) return;
  const int32_t k = boundaryAt(event->position().x());
  // Boundary 1440 has no cell to its right, so cell 1439 decides there.
  m_bDrawOrErase = !cell(std::min(k, kCells - 1));
  m_iStartIndex = k;
}

void ScheduleTimeView::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  if (!m_bTouchEnable || !(event->buttons() & Qt::LeftButton)) return;
  const int32_t k = boundaryAt(event->position().x());
  m_iStopIndex = k;
  setCells(std::min(k, m_iStartIndex), std::max(k, m_iStartIndex), m_bDrawOrErase);
  update();
}

void ScheduleTimeView::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QColor marked = platform::Colors::rgb(0.282, 0.231, 0.192, 0.6);
  const QColor clear = platform::Colors::rgb(1, 1, 1, 0.6);
  const double w = m_fItemWidth, h = height();
  // Runs of equal cells are filled as one rectangle: the same picture as
  // cell by cell, without seams between fractional cells.
  int run = 0;
  // Runs one step past the last cell to close the final run; testing i < kCells first keeps that
  // step from reading beyond the array.
  for (int i = 1; i <= kCells; ++i) {
    if (i < kCells && bMinitueState[size_t(i)] == bMinitueState[size_t(run)]) continue;
    painter.fillRect(QRectF(run * w, 0, (i - run) * w, h), bMinitueState[size_t(run)] ? marked : clear);
    run = i;
  }
}
