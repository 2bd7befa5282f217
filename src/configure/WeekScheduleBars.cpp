/*
 * Converts between a week of minute bits and bars that work in seconds, so each minute is scaled
 * by 60 both ways.
 */
#include "configure/WeekScheduleBars.h"

using configure::_week_schedule;

void WeekScheduleBars::Draw(const Bars& bars, const _week_schedule::Week& week) {
  for (size_t d = 0; d < bars.size(); ++d) {
    BaseNSSchedule* bar = bars[d];
    if (!bar) continue;
    const auto& day = week[d];
    // Clearing first removes marks left from an earlier week.
    bar->SetSchedule(0, 86400, false);
    // Marked minutes in runs, one call per run.
    for (int m = 0; m < _week_schedule::kMinutesPerDay;) {
      if (!day.test(static_cast<size_t>(m))) {
        ++m;
        continue;
      }
      const int start = m;
      while (m < _week_schedule::kMinutesPerDay && day.test(static_cast<size_t>(m))) ++m;
      // m is one past the run: minutes 60 to 119 become seconds 3600 to 7200.
      bar->SetSchedule(start * 60, m * 60, true);
    }
  }
}

_week_schedule::Week WeekScheduleBars::Sample(const Bars& bars) {
  // Days without a bar keep their cleared bits.
  _week_schedule::Week week;
  for (size_t d = 0; d < bars.size(); ++d) {
    const BaseNSSchedule* bar = bars[d];
    if (!bar) continue;
    for (int m = 0; m < _week_schedule::kMinutesPerDay; ++m) {
      if (bar->GetSchedule(m * 60)) week[d].set(static_cast<size_t>(m));
    }
  }
  return week;
}
