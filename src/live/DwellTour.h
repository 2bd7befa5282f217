#pragma once

#include "platform/Scheduler.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

// The dwell tour's two timers: the step to the next page every dwell period
// (the local setting, read when the tour starts) and the 1.5-second
// animation of the dwell icon. Timers come from the current scheduler, so
// tests drive them by hand. Main thread only.
class DwellTour {
 public:
  static constexpr int64_t kAnimateMs = 1500;
  // The period used when the setting holds less than a second.
  static constexpr int32_t kStartingPeriodSeconds = 5;

  DwellTour(std::function<void()> step, std::function<void(const QString& image)> animate);
  ~DwellTour();

  // The period in milliseconds for a setting in seconds.
  static int64_t PeriodMs(int32_t seconds);

  void StartDwellTimer();
  void StopDwellTimer();
  void StartDwellAnimate();
  void StopDwellAnimate();
  bool IsDwellTimerActive() const;
  bool IsDwellAnimateActive() const;

  // The icon images in turn; the counter is shared by every live page.
  static QString AnimationImage(int32_t counter);
  static void ResetAnimationCounter();

 private:
  void Animate();

  std::function<void()> m_step;
  std::function<void(const QString&)> m_animate;
  std::unique_ptr<platform::Scheduler::Timer> m_DwellTimer;
  std::unique_ptr<platform::Scheduler::Timer> m_DwellAnimateTimer;
};
