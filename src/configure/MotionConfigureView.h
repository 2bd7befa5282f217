#pragma once

#include <QWidget>

#include "configure/records/MotionAreaEdit.h"
#include "platform/Geometry.h"

// The motion grid over the preview picture: outlines the watched cells and
// lets the operator paint them. A press toggles the cell under the pointer
// and sets the paint mode of the drag that follows. The view is unflipped:
// its bottom row is display row 0, the device's last row.
class MotionConfigureView : public QWidget {
  Q_OBJECT
 public:
  explicit MotionConfigureView(const platform::Rect& frame);

  void SetMotionAreaInfo(const configure::_motion_detect_info& info);
  configure::_motion_detect_info GetMotionAreaInfo();

  bool isMultipleTouchEnabled() const { return false; }
  bool m_bAddOrDelArea() const { return m_edit.m_bAddOrDelArea(); }
  const configure::MotionAreaEdit& edit() const { return m_edit; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  // The pointer in the view's own unflipped points (the pixel's centre).
  platform::Point pointOf(QMouseEvent* event) const;
  void redrawCell(const configure::MotionAreaGeometry::Cell& cell);

  configure::MotionAreaEdit m_edit;
};
