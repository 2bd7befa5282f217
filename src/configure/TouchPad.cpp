/*
 * Moves a sample label over a black pad and reports the pointer to the delegate. Mouse events and
 * SetPosition() both end in place(), which limits the label to the pad. Pointer positions count y
 * from the top, label origins from the bottom, so each caller flips y first.
 */
#include "configure/TouchPad.h"

#include <QMouseEvent>
#include <algorithm>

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
  // In a pad 200 high, a corner 50 from the top becomes an origin 150 from the bottom.
  place({corner.x(), bounds.height - corner.y()});
}

void TouchPad::place(platform::Point origin) {
  if (!m_label) return;
  // The sample text stays whole inside the pad, as the recorder keeps its
  // overlay inside the picture; the position read is the pointer's.
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  const QMargins margins = m_label->contentsMargins();
  const double text = m_label->fontMetrics().horizontalAdvance(m_label->text()) + margins.left() + margins.right();
  // With a width of 300 and text of 120, x = 250 becomes 180. The outer max wins when the text is
  // wider than the pad, pinning it at 0.
  origin.x = std::max(0.0, std::min(origin.x, bounds.width - text));
  origin.y = std::max(0.0, std::min(origin.y, bounds.height - kLabelHeight));
  platform::ViewFrame::setFrameOrigin(m_label, origin);
}

void TouchPad::follow(QPointF p) {
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  place({p.x(), bounds.height - p.y()});
  // The delegate gets the unlimited point, which can lie outside the pad during a drag.
  if (m_delegate) m_delegate->OnTouchMessage(p);
}

void TouchPad::mousePressEvent(QMouseEvent* event) { follow(event->position()); }

void TouchPad::mouseMoveEvent(QMouseEvent* event) {
  if (event->buttons() != Qt::NoButton) follow(event->position());
}

void TouchPad::mouseReleaseEvent(QMouseEvent* /*event*/) {}
