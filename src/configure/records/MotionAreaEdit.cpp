/*
 * Keeps two copies of a motion record, one in device row order and one flipped for display. Edits
 * touch only the display copy, and the device copy catches up when the record is fetched.
 */
#include "configure/records/MotionAreaEdit.h"

namespace configure {

void MotionAreaEdit::SetMotionAreaInfo(const _motion_detect_info& info) {
  m_device = info;
  m_display = info.rowsReversed();
}

_motion_detect_info MotionAreaEdit::GetMotionAreaInfo() {
  m_device = m_display.rowsReversed();
  return m_device;
}

std::optional<MotionAreaGeometry::Cell> MotionAreaEdit::Press(double x, double y, double viewWidth,
                                                              double viewHeight) {
  const auto cell = MotionAreaGeometry::CellAt(x, y, viewWidth, viewHeight, m_display);
  if (!cell) return std::nullopt;
  // The new state is the opposite of the cell's present one, and Drag reuses it. A press that hits
  // no cell returns earlier and leaves the previous mode in force.
  m_addOrDel = !m_display.cell(cell->column, cell->row);
  m_display.setCell(cell->column, cell->row, m_addOrDel);
  return cell;
}

std::optional<MotionAreaGeometry::Cell> MotionAreaEdit::Drag(double x, double y, double viewWidth,
                                                             double viewHeight) {
  const auto cell = MotionAreaGeometry::CellAt(x, y, viewWidth, viewHeight, m_display);
  if (!cell) return std::nullopt;
  m_display.setCell(cell->column, cell->row, m_addOrDel);
  return cell;
}

}  // namespace configure
