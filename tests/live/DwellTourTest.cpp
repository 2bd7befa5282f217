// The dwell tour on a clock driven by hand: the period from the local
// setting (a setting under a second gives 5 s) and the icon's images.
#include "ProcessStateGuard.h"
#include "live/DwellTour.h"
#include "platform/LocalSettings.h"
#include "platform/ManualScheduler.h"

#include <gtest/gtest.h>

using platform::LocalSettings;
using platform::ManualScheduler;

namespace {

class DwellTourTest : public ::testing::Test {
 protected:
  // The image counter is shared between tours and outlives them, so it is reset after each test;
  // otherwise the expected image order would depend on which tests ran before.
  ~DwellTourTest() override { DwellTour::ResetAnimationCounter(); }
  ProcessStateGuard state{{.recordAlerts = false}};
  ManualScheduler& clock = state.clock();
};

TEST_F(DwellTourTest, StepsEveryPeriodOfTheSetting) {
  struct Case {
    int32_t seconds;
    int64_t periodMs;
  };
  // Zero and negative settings fall back to 5000 ms, while 1 is the smallest setting here that is
  // kept.
  for (const Case& c : {Case{2, 2000}, Case{5, 5000}, Case{0, 5000}, Case{-3, 5000}, Case{1, 1000}}) {
    LocalSettings::SetDefaultDisplayMode(c.seconds);
    std::vector<int64_t> steps;
    DwellTour tour([&] { steps.push_back(clock.now()); }, nullptr);
    const int64_t start = clock.now();
    tour.StartDwellTimer();
    // For a setting of 2 this advances 6000 ms and expects steps at 2000, 4000 and 6000 after the
    // start, so a step due exactly at the end must still run.
    clock.advance(c.periodMs * 3);
    EXPECT_EQ(steps, (std::vector<int64_t>{start + c.periodMs, start + 2 * c.periodMs, start + 3 * c.periodMs}))
        << c.seconds << " s";
    tour.StopDwellTimer();
    EXPECT_FALSE(tour.IsDwellTimerActive());
    clock.advance(c.periodMs * 2);
    EXPECT_EQ(steps.size(), 3u);
  }
}

TEST_F(DwellTourTest, ThePeriodIsReadWhenTheTourStarts) {
  LocalSettings::SetDefaultDisplayMode(3);
  int steps = 0;
  DwellTour tour([&] { ++steps; }, nullptr);
  tour.StartDwellTimer();
  // The running tour must keep its 3 s period: if it took up the new 10 s, no step would have come
  // by 3000 ms.
  LocalSettings::SetDefaultDisplayMode(10);
  clock.advance(3000);
  EXPECT_EQ(steps, 1);
}

TEST_F(DwellTourTest, TheIconCyclesItsThreeImagesStartingWithTheSecond) {
  QStringList shown;
  DwellTour tour(nullptr, [&](const QString& image) { shown << image; });
  tour.StartDwellAnimate();
  clock.advance(DwellTour::kAnimateMs * 4);
  EXPECT_EQ(shown, (QStringList{"dwell1", "dwell2", "dwell", "dwell1"}));
  tour.StopDwellAnimate();
  clock.advance(DwellTour::kAnimateMs * 2);
  EXPECT_EQ(shown.size(), 4);
  DwellTour other(nullptr, [&](const QString& image) { shown << image; });
  other.StartDwellAnimate();
  clock.advance(DwellTour::kAnimateMs);
  // Four ticks left the counter on "dwell1", and neither stopping nor a new tour rewinds it.
  EXPECT_EQ(shown.last(), "dwell2") << "the counter is shared by every page";
}

}  // namespace
