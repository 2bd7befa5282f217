#pragma once

#include <QPointer>

#include "configure/TOUCHPADMESSAGE.h"
#include "ui/NSColorView.h"

class BaseNSLable;

// The pad that stands for a channel's picture: black, with a sample label
// (the camera name or a time stamp) that follows the pointer while it is
// pressed or dragged. The owner reads the position as percentages.
class TouchPad : public NSColorView {
  Q_OBJECT
 public:
  static constexpr double kLabelWidth = 200;
  static constexpr double kLabelHeight = 20;

  explicit TouchPad(const platform::Rect& frame);

  void SetCameraNameOrTimestamp(bool cameraName);
  bool GetCameraNameOrTimestamp() const { return m_bCameraName; }
  void SetTouchPadChannel(int channel) { m_iTouchPadChannel = channel; }
  int GetTouchPadChannel() const { return m_iTouchPadChannel; }
  // Puts the label's lower left corner at x percent of the width and y
  // percent of the height from the top.
  void SetPosition(float xPercent, float yPercent);
  bool isMultipleTouchEnabled() const { return false; }

  TOUCHPADMESSAGE* delegate() const { return m_delegate; }
  void setDelegate(TOUCHPADMESSAGE* delegate) { m_delegate = delegate; }
  BaseNSLable* m_pTextLable() const { return m_label; }

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void follow(QPointF fromTopLeft);
  // Puts the label's lower left corner there, pulled in so its text stays inside.
  void place(platform::Point origin);

  QPointer<BaseNSLable> m_label;
  int m_iTouchPadChannel = 0;
  bool m_bCameraName = true;
  TOUCHPADMESSAGE* m_delegate = nullptr;
};
