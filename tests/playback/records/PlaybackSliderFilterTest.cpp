/*
 * Drives a PlaybackSliderFilter through scripted runs of shown frames, touches, releases and
 * resumes, and checks after each step whether the slider moves and whether the filter is in
 * forward mode. Each scenario starts with a fresh filter on the same range start, while its steps
 * share that filter, so the values a step expects depend on the steps before it. Frames go in as
 * absolute microseconds, slider positions are whole seconds after the start, and a release or
 * resume answers with an absolute second.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "playback/records/PlaybackSliderFilter.h"

using playback::PlaybackSliderFilter;

namespace {

constexpr int64_t kStart = 1709632800;  // 2024-03-05 10:00:00 UTC

// Picks the filter call a step makes. A Touch takes no argument, so the value in its row is
// ignored.
enum class Kind { Frame, Touch, Release, Resume };

struct Step {
  Kind kind;
  int64_t value;  // frame: milliseconds after the range start; release: the slider value;
                  // resume: the new stream's start, seconds after the range start
  std::optional<int64_t> slider;
  // The mode expected once the step is done; a frame can itself end backward mode, so this may
  // differ from the row before.
  bool forwardAfter;
};

// Keeps the table readable: a row shows either moved(n) or kStays, the empty optional that stands
// for no slider movement.
std::optional<int64_t> moved(int64_t v) { return v; }
constexpr std::optional<int64_t> kStays;

// Adds in milliseconds before scaling to microseconds, so fractions of a second survive: 300'400
// gives (1709632800000 + 300400) * 1000 = 1709633100400000, which the filter must cut down to
// slider second 300.
int64_t micros(int64_t msAfterStart) { return (kStart * 1000 + msAfterStart) * 1000; }

struct Scenario {
  const char* name;
  std::vector<Step> steps;
};

TEST(PlaybackSliderFilter, ForwardBackwardAndHoldingCases) {
  // Comparisons work on whole seconds, which the backward cases pin down. With 720 shown and a
  // release to 120, a frame at 720'500 still counts as second 720, is not after the last one
  // shown, and so ends backward mode; 721'000 is later and is ignored until the new stream
  // delivers 120'000. In forward mode the limit is the target instead: after a release to 600,
  // 599'999 is dropped and 600'000 moves the slider.
  const std::vector<Scenario> scenarios = {
      {"a shown frame moves the slider to its whole second",
       {{Kind::Frame, 300'400, moved(300), true}, {Kind::Frame, 301'999, moved(301), true}}},
      {"forward seek ignores late frames of the old stream",
       {{Kind::Frame, 300'000, moved(300), true},
        {Kind::Release, 600, kStays, true},
        {Kind::Frame, 301'000, kStays, true},
        {Kind::Frame, 599'999, kStays, true},
        {Kind::Frame, 600'000, moved(600), true},
        {Kind::Frame, 601'000, moved(601), true}}},
      {"backward seek waits for a frame not after the last one shown",
       {{Kind::Release, 600, kStays, true},
        {Kind::Frame, 720'000, moved(720), true},
        {Kind::Release, 120, kStays, false},
        {Kind::Frame, 720'500, moved(720), true}}},
      {"backward seek: late frames after the picture are ignored, the new stream moves it",
       {{Kind::Release, 600, kStays, true},
        {Kind::Frame, 720'000, moved(720), true},
        {Kind::Release, 120, kStays, false},
        {Kind::Frame, 721'000, kStays, false},
        {Kind::Frame, 750'000, kStays, false},
        {Kind::Frame, 120'000, moved(120), true},
        {Kind::Frame, 121'000, moved(121), true},
        {Kind::Frame, 119'000, kStays, true}}},
      {"the direction is judged against the previous target, not the picture",
       {{Kind::Release, 0, kStays, false},
        {Kind::Frame, 480'000, kStays, false},
        {Kind::Release, 300, kStays, true},
        {Kind::Frame, 480'000, moved(480), true},
        {Kind::Frame, 481'000, moved(481), true}}},
      {"held in forward mode the slider stays",
       {{Kind::Frame, 60'000, moved(60), true},
        {Kind::Touch, 0, kStays, true},
        {Kind::Frame, 61'000, kStays, true},
        {Kind::Frame, 62'000, kStays, true},
        {Kind::Release, 900, kStays, true},
        {Kind::Frame, 900'000, moved(900), true}}},
      {"held in backward mode the new stream ends backward mode without moving",
       {{Kind::Release, 600, kStays, true},
        {Kind::Frame, 600'000, moved(600), true},
        {Kind::Release, 60, kStays, false},
        {Kind::Touch, 0, kStays, false},
        {Kind::Frame, 700'000, kStays, false},
        {Kind::Frame, 60'000, kStays, true},
        {Kind::Frame, 61'000, kStays, true}}},
      {"a release to the same value counts as backward",
       {{Kind::Release, 0, kStays, false}, {Kind::Frame, 0'500, moved(0), true}, {Kind::Frame, 5'000, moved(5), true}}},
      {"a broken stream is asked again from the picture shown",
       {{Kind::Frame, 300'400, moved(300), true},
        {Kind::Resume, 300, kStays, true},
        {Kind::Frame, 299'000, kStays, true},
        {Kind::Frame, 300'000, moved(300), true},
        {Kind::Frame, 305'000, moved(305), true}}},
      {"before a picture of a forward seek's stream, from the seek's target",
       {{Kind::Frame, 300'000, moved(300), true},
        {Kind::Release, 600, kStays, true},
        {Kind::Resume, 600, kStays, true},
        {Kind::Frame, 301'000, kStays, true},
        {Kind::Frame, 600'000, moved(600), true}}},
      {"before a picture of a backward seek's stream, forward from the seek's target",
       {{Kind::Release, 600, kStays, true},
        {Kind::Frame, 720'000, moved(720), true},
        {Kind::Release, 120, kStays, false},
        {Kind::Resume, 120, kStays, true},
        {Kind::Frame, 119'000, kStays, true},
        {Kind::Frame, 800'000, moved(800), true}}},
      {"before any picture, from the range start, and a later first picture moves the slider",
       {{Kind::Resume, 0, kStays, true}, {Kind::Frame, 2'000, moved(2), true}}},
  };
  for (const Scenario& s : scenarios) {
    SCOPED_TRACE(s.name);
    PlaybackSliderFilter filter(kStart);
    int index = 0;
    for (const Step& step : s.steps) {
      // The index names the failing row; EXPECT does not stop the loop, so one wrong step can make
      // later steps of the same scenario fail too.
      SCOPED_TRACE("step " + std::to_string(index++));
      // Only a Frame step assigns this, so Touch, Release and Resume rows have to carry kStays.
      std::optional<int64_t> slider;
      switch (step.kind) {
        case Kind::Frame: slider = filter.OnFrameShown(micros(step.value)); break;
        case Kind::Touch: filter.TouchBegin(); break;
        case Kind::Release:
          EXPECT_EQ(filter.Release(step.value), kStart + step.value);
          // A release has to end the hold at once, or the frames of the new stream could not move
          // the slider.
          EXPECT_FALSE(filter.holding());
          break;
        case Kind::Resume: EXPECT_EQ(filter.Resume(), kStart + step.value); break;
      }
      EXPECT_EQ(slider, step.slider);
      // Checked after calls of every kind, because a release, a resume and a frame can each change
      // the mode.
      EXPECT_EQ(filter.forward(), step.forwardAfter);
    }
  }
}

// Covers a frame without a usable time: zero must neither move the slider nor overwrite the last
// time, which starts out as the range start. The valid frame that follows shows that the filter
// still works, with 300.4 seconds stored as second 300.
TEST(PlaybackSliderFilter, TimestampZeroIsIgnoredAndTheLastTimeIsKept) {
  PlaybackSliderFilter filter(kStart);
  EXPECT_EQ(filter.OnFrameShown(0), std::nullopt);
  EXPECT_EQ(filter.lastTime(), kStart);
  EXPECT_EQ(filter.OnFrameShown(micros(300'400)), 300);
  EXPECT_EQ(filter.lastTime(), kStart + 300);
  // Showing frames advances lastTime only; changeTime still holds the start given to the
  // constructor.
  EXPECT_EQ(filter.changeTime(), kStart);
}

}  // namespace
