/*
 * Runs two independent timers, one calling the step callback and one handing the next icon name to
 * the animate callback. Each timer is created at its first start and reused afterwards; stopping
 * keeps it. The animation position lives outside the objects, so a new tour continues where the
 * last one left off unless the counter is reset.
 */
#include "live/DwellTour.h"

#include "platform/LocalSettings.h"

namespace {

// Starts at 1, so the first animation step shows the second image.
int32_t g_animationCounter = 1;

}  // namespace

DwellTour::DwellTour(std::function<void()> step, std::function<void(const QString&)> animate)
    : m_step(std::move(step)), m_animate(std::move(animate)) {}

DwellTour::~DwellTour() = default;

// A setting of 0 or below counts as 5 seconds before the conversion.
int64_t DwellTour::PeriodMs(int32_t seconds) {
  return platform::LocalSettings::TimerMilliseconds(seconds < 1 ? kStartingPeriodSeconds : seconds);
}

void DwellTour::StartDwellTimer() {
  if (!m_DwellTimer) {
    m_DwellTimer = platform::Scheduler::current().createTimer([this] {
      if (m_step) m_step();
    });
  }
  // The setting is read at each start, so a changed period takes effect only when the tour is
  // started again.
  m_DwellTimer->start(PeriodMs(platform::LocalSettings::GetDefaultDisplayMode()), true);
}

void DwellTour::StopDwellTimer() {
  if (m_DwellTimer) m_DwellTimer->stop();
}

void DwellTour::StartDwellAnimate() {
  if (!m_DwellAnimateTimer) m_DwellAnimateTimer = platform::Scheduler::current().createTimer([this] { Animate(); });
  m_DwellAnimateTimer->start(kAnimateMs, true);
}

void DwellTour::StopDwellAnimate() {
  if (m_DwellAnimateTimer) m_DwellAnimateTimer->stop();
}

bool DwellTour::IsDwellTimerActive() const { return m_DwellTimer && m_DwellTimer->isActive(); }

bool DwellTour::IsDwellAnimateActive() const { return m_DwellAnimateTimer && m_DwellAnimateTimer->isActive(); }

QString DwellTour::AnimationImage(int32_t counter) {
  switch (counter) {
    case 1: return QStringLiteral("dwell1");
    case 2: return QStringLiteral("dwell2");
    default: return QStringLiteral("dwell");
  }
}

void DwellTour::ResetAnimationCounter() { g_animationCounter = 1; }

void DwellTour::Animate() {
  const QString image = AnimationImage(g_animationCounter);
  // The counter runs 1, 2, 0, 1, giving dwell1, dwell2, dwell and dwell1 again. It advances before
  // the callback runs, so a reset made inside the callback stands.
  g_animationCounter = g_animationCounter >= 2 ? 0 : g_animationCounter + 1;
  if (m_animate) m_animate(image);
}
