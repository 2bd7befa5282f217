#include "configure/TouchPad.h"

#include <QMouseEvent>

#include "configure/records/TouchPadGeometry.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSLable.h"
#include "ui/GlobalFunctions.h"

TouchPad::TouchPad(const platform::Rect& frame) : NSColorView(frame) {
  setBackgroundColor(0, 0, 0);
  m_label = AddLableToView({10, 10, kLabelWidth, kLabelHeight},
                           GlobalFunctions::GetLocalString(QStringLiteral("Configure_Record_TouchPad_Name")), 0, this);
  if (m_label) m_label->setTextColor(Qt::yellow);
}

void TouchPad::SetCameraNameOrTimestamp(bool cameraName) {
  m_bCameraName = cameraName;
  if (!m_label) return;
  m_label->setStringValue(cameraName ? GlobalFunctions::GetLocalString(QStringLiteral("Configure_Record_TouchPad_Name"))
                                     : QStringLiteral("1984-11-12 00:00:00"));
}

void TouchPad::SetPosition(float xPercent, float yPercent) {
  if (!m_label) return;
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  const QPointF corner = configure::TouchPadGeometry::labelCorner(xPercent, yPercent, bounds.width, bounds.height);
  platform::ViewFrame::setFrameOrigin(m_label, {corner.x(), bounds.height - corner.y()});
}

void TouchPad::follow(QPointF p) {
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  if (m_label) platform::ViewFrame::setFrameOrigin(m_label, {p.x(), bounds.height - p.y()});
  if (m_delegate) m_delegate->OnTouchMessage(p);
}

void TouchPad::mousePressEvent(QMouseEvent* event) { follow(event->position()); }

void TouchPad::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() != Qt::NoButton) follow(event->position());
}

void TouchPad::mouseReleaseEvent(QMouseEvent* /*event*/) {}
