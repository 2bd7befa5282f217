/*
 * Turns a left-button press and its release into two separate delegate calls. A press raises
 * m_pressed, and a release is passed on only while that flag is up. Other mouse buttons are
 * accepted but otherwise ignored.
 */
#include "ui/BaseActionButton.h"

#include <QMouseEvent>

#include "platform/ViewFrame.h"
#include "platform/ViewTag.h"

BaseActionButton::BaseActionButton(const platform::Rect& frame) {
  platform::ViewFrame::setFrame(this, frame);
  // The image view lets presses through; this one takes them.
  setAttribute(Qt::WA_TransparentForMouseEvents, false);
}

int32_t BaseActionButton::tag() const { return platform::ViewTag::tag(this); }

void BaseActionButton::setTag(int32_t tag) { platform::ViewTag::setTag(this, tag); }

void BaseActionButton::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton) return;
  m_pressed = true;
  if (m_delegate) m_delegate->button_MouseDown(this);
}

void BaseActionButton::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() != Qt::LeftButton || !m_pressed) return;
  // Lowered before the delegate runs, so the callback already finds the press finished.
  m_pressed = false;
  if (m_delegate) m_delegate->button_MouseUp(this);
}
