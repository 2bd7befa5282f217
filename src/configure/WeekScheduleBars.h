#pragma once

#include <QPointer>

#include <array>

#include "configure/records/_week_schedule.h"
#include "ui/BaseNSSchedule.h"

// The seven day bars of a weekly schedule, Sunday first: drawing a week
// into them and reading the week they show, minute by minute. A bar that is
// gone is skipped (it reads as an empty day).
class WeekScheduleBars {
 public:
  using Bars = std::array<QPointer<BaseNSSchedule>, configure::_week_schedule::kDays>;

  // Clears each bar over the whole day and marks every set minute.
  static void Draw(const Bars& bars, const configure::_week_schedule::Week& week);
  // A minute is set when its bar is marked at the minute's first second.
  static configure::_week_schedule::Week Sample(const Bars& bars);
};
