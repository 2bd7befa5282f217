/*
 * Puts a ScheduleTimeView inside a widget and passes the calls on to it. The QPointer clears
 * itself if the inner view is destroyed; from then on the setters do nothing and GetSchedule
 * answers false.
 */
#include "ui/BaseNSSchedule.h"

#include "platform/ViewFrame.h"
#include "platform/ViewTag.h"

BaseNSSchedule::BaseNSSchedule(const platform::Rect& frame) {
  platform::ViewFrame::setFrame(this, frame);
  // A frame 120 high gives a bar 100 high starting at 10, which leaves 10 on the other side.
  m_pSchedule = new ScheduleTimeView({0, frame.height / 12, frame.width, 5 * frame.height / 6});
  platform::ViewFrame::addSubview(this, m_pSchedule);
}

void BaseNSSchedule::SetSchedule(int32_t start, int32_t end, bool drawOrErase) {
  if (m_pSchedule) m_pSchedule->SetSchedule(start, end, drawOrErase);
}

bool BaseNSSchedule::GetSchedule(int32_t seconds) const { return m_pSchedule && m_pSchedule->GetSchedule(seconds); }

void BaseNSSchedule::UpdateSchedule() {
  if (m_pSchedule) m_pSchedule->UpdateSchedule();
}

void BaseNSSchedule::SetTouchEnable(bool enable) {
  if (m_pSchedule) m_pSchedule->SetTouchEnable(enable);
}

int32_t BaseNSSchedule::tag() const { return platform::ViewTag::tag(this); }

void BaseNSSchedule::setTag(int32_t tag) { platform::ViewTag::setTag(this, tag); }
