#pragma once

#include <optional>

#include "configure/records/MotionAreaGeometry.h"
#include "configure/records/_motion_detect_info.h"

namespace configure {

// The state behind the motion grid view: the device copy of the record, the
// display copy with its rows upside down (display row 0 is the view's
// bottom row, the device's last row), and the paint mode of the current
// drag. A press toggles the cell under it and makes the drag paint in the
// press's mode; a drag sets or clears the cells it passes. Positions outside
// the grid, and any position over a grid that cannot be edited, change
// nothing.
class MotionAreaEdit {
 public:
  void SetMotionAreaInfo(const _motion_detect_info& info);
  // The edited record in device order, with the sensitivity last set.
  _motion_detect_info GetMotionAreaInfo();

  // The cell changed, if any, for a press or drag at a point of a view of
  // the given size.
  std::optional<MotionAreaGeometry::Cell> Press(double x, double y, double viewWidth, double viewHeight);
  std::optional<MotionAreaGeometry::Cell> Drag(double x, double y, double viewWidth, double viewHeight);

  const _motion_detect_info& m_iMotionInfo() const { return m_display; }
  const _motion_detect_info& m_iActureMotionInfo() const { return m_device; }
  bool m_bAddOrDelArea() const { return m_addOrDel; }

 private:
  _motion_detect_info m_display;
  _motion_detect_info m_device;
  bool m_addOrDel = true;
};

}  // namespace configure
