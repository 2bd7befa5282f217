/*
 * Draws a motion grid's watched cells and turns left-button presses and drags into edits of it.
 * The grid record lives in m_edit: the pointer position is flipped into bottom-up points, m_edit
 * decides which cell changes, and that cell alone is queued for repaint. paintEvent then reads the
 * same record back, so the picture follows the edit.
 */
#include "configure/MotionConfigureView.h"

#include <QMouseEvent>
#include <QPainter>

#include "platform/ViewFrame.h"

using configure::MotionAreaGeometry;

namespace {
QColor watchedColor() { return QColor::fromRgbF(0.596f, 0.585f, 0.494f, 1.0f); }
constexpr double kLineWidth = 3;
}  // namespace

MotionConfigureView::MotionConfigureView(const platform::Rect& frame) {
  platform::ViewFrame::setFrame(this, frame);
  setMouseTracking(false);
}

void MotionConfigureView::SetMotionAreaInfo(const configure::_motion_detect_info& info) {
  m_edit.SetMotionAreaInfo(info);
  update();
}

configure::_motion_detect_info MotionConfigureView::GetMotionAreaInfo() { return m_edit.GetMotionAreaInfo(); }

void MotionConfigureView::paintEvent(QPaintEvent* /*event*/) {
  const auto& info = m_edit.m_iMotionInfo();
  const auto cell = MotionAreaGeometry::CellSize(width(), height(), info);
  if (cell.width < 1) return;
  QPainter painter(this);
  painter.setPen(QPen(watchedColor(), kLineWidth));
  painter.setBrush(Qt::NoBrush);
  for (int r = 0; r < info.gridHeight; ++r) {
    for (int c = 0; c < info.gridWidth; ++c) {
      if (!info.cell(c, r)) continue;  // clear cells are stroked in the clear colour
      const auto box = MotionAreaGeometry::CellBox({c, r}, cell);
      // Boxes count y from the bottom edge, QPainter from the top: in a view 240 high, a box at y
      // 0 and 30 high is drawn from 210.
      painter.drawRect(QRectF(box.x, height() - box.y - box.height, box.width, box.height));
    }
  }
}

platform::Point MotionConfigureView::pointOf(QMouseEvent* event) const {
  const QPointF p = event->position();
  // The half point takes the pixel's centre: in a view 240 high, pixel row 239 gives 0.5 and row 0
  // gives 239.5, so both stay inside the view.
  return {p.x() + 0.5, height() - p.y() - 0.5};
}

void MotionConfigureView::redrawCell(const MotionAreaGeometry::Cell& cell) {
  const auto size = MotionAreaGeometry::CellSize(width(), height(), m_edit.m_iMotionInfo());
  const auto r = MotionAreaGeometry::CellRect(cell, size);
  update(platform::ViewFrame::toQt({r.x, r.y, r.width, r.height}, height()));
}

void MotionConfigureView::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  const auto p = pointOf(event);
  if (const auto cell = m_edit.Press(p.x, p.y, width(), height())) redrawCell(*cell);
}

void MotionConfigureView::mouseMoveEvent(QMouseEvent* event) {
  event->accept();
  // A drag with another button held arrives here too and must not paint.
  if (!(event->buttons() & Qt::LeftButton)) return;
  const auto p = pointOf(event);
  if (const auto cell = m_edit.Drag(p.x, p.y, width(), height())) redrawCell(*cell);
}

void MotionConfigureView::mouseReleaseEvent(QMouseEvent* event) { event->accept(); }
