/*
 * Shows an on/off state as one of two images and flips it on a left press. Changes go through
 * setOn, which stores the state before it tells the delegate, so isOn is already current inside
 * the callback.
 */
#include "ui/BaseNSSwitch.h"

#include <QMouseEvent>

#include "platform/ViewFrame.h"
#include "ui/GlobalFunctions.h"

using platform::ViewFrame;

BaseNSSwitch::BaseNSSwitch(const platform::Rect& frame) {
  // Only the position and height of the frame count: a height of 47 shifts the switch by 10.
  ViewFrame::setFrame(this, {frame.x, frame.y + (frame.height - kHeight) / 2, kWidth, kHeight});
  m_pSwitchImage = new platform::ImageView;
  ViewFrame::setFrame(m_pSwitchImage, {0, 0, kWidth, kHeight});
  ViewFrame::addSubview(this, m_pSwitchImage);
  m_pSwitchImage->setImage(GlobalFunctions::GetImage(QStringLiteral("switch_off")));
}

void BaseNSSwitch::setOn(bool on) {
  m_bSelected = on;
  if (m_pSwitchImage)
    m_pSwitchImage->setImage(GlobalFunctions::GetImage(on ? QStringLiteral("switch_on") : QStringLiteral("switch_off")));
  if (m_deleagte) m_deleagte->BaseUISwitchDelegate_StateChange();
}

void BaseNSSwitch::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::LeftButton) setOn(!m_bSelected);
}
