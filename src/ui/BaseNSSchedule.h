#pragma once

#include <QPointer>
#include <QWidget>
#include <cstdint>

#include "platform/Geometry.h"
#include "ui/ScheduleTimeView.h"

// The day schedule control of the pages: one bar with a margin of a twelfth
// of the height above and below, to which every call is forwarded.
class BaseNSSchedule : public QWidget {
  Q_OBJECT
 public:
  explicit BaseNSSchedule(const platform::Rect& frame);

  void SetSchedule(int32_t start, int32_t end, bool drawOrErase);
  bool GetSchedule(int32_t seconds) const;
  void UpdateSchedule();
  void SetTouchEnable(bool enable);
  ScheduleTimeView* schedule() const { return m_pSchedule; }
  int32_t tag() const;
  void setTag(int32_t tag);

 private:
  QPointer<ScheduleTimeView> m_pSchedule;
};
