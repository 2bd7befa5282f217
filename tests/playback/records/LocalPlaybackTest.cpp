/*
 * Tests two pieces of local playback on plain numbers and bytes: the timing derived from a clip's
 * sample count and duration, and the joining of H.264 units into frames. The joiner keeps state
 * between calls: units with the same time collect, a unit with a new time hands out the frame
 * before it, and Finish has to follow the last unit to get the frame still held. Times go in as
 * milliseconds and come out as microseconds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "playback/records/LocalFrameJoiner.h"
#include "playback/records/LocalPlaybackTiming.h"

using playback::LocalFrameJoiner;
using playback::LocalPlaybackTiming;

namespace {

TEST(LocalPlaybackTiming, TicksFollowTheClipsFrameRate) {
  struct Case {
    uint32_t samples;
    uint64_t durationMs;
    uint32_t fps, ticks;
    int periodMs;
  };
  // One sample in 60 s divides to 0 and is raised to 1 fps. In the rows up to 24 fps the ticks
  // equal the rate and the period is 1000 / fps rounded down, so 24 fps gives 41 ms.
  const Case cases[] = {
      {250, 10'000, 25, 3000, 1},  // 25 fps: as fast as the timer goes
      {100, 10'000, 10, 10, 100},
      {12, 800, 12, 12, 83},  // below a second counts as one second
      {240, 10'000, 24, 24, 41},
      {0, 10'000, 1, 1, 1000},
      {5, 0, 5, 5, 200},
      {1, 60'000, 1, 1, 1000},
      {4'000'000'000u, 1'000, 4'000'000'000u, 3000, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.samples) + " in " + std::to_string(c.durationMs));
    const LocalPlaybackTiming t = LocalPlaybackTiming::FromClip(c.samples, c.durationMs);
    EXPECT_EQ(t.framesPerSecond, c.fps);
    EXPECT_EQ(t.ticksPerSecond, c.ticks);
    EXPECT_DOUBLE_EQ(t.intervalSeconds, 1.0 / c.ticks);
    EXPECT_EQ(t.timerPeriodMs, c.periodMs);
  }
}

TEST(LocalPlaybackTiming, TheTileTakesAboutOneSecondOfFrames) {
  const LocalPlaybackTiming t = LocalPlaybackTiming::FromClip(250, 10'000);
  constexpr size_t kBound = 8u << 20;
  EXPECT_TRUE(t.MayHandFrame(0, 0, kBound));
  EXPECT_TRUE(t.MayHandFrame(24, 1000, kBound));
  EXPECT_FALSE(t.MayHandFrame(25, 1000, kBound));
  // A count of 2 is far below the 25 refused above, so here the size alone causes the refusal.
  EXPECT_FALSE(t.MayHandFrame(2, kBound / 2, kBound));
}

std::vector<uint8_t> unit(uint8_t type, size_t size) {
  std::vector<uint8_t> u(size, type);
  // Puts a 00 00 00 01 start code in front, which leaves the fifth byte as the unit's header;
  // units under 4 bytes get none.
  if (size >= 4) u[0] = u[1] = u[2] = 0, u[3] = 1;
  return u;
}

TEST(LocalFrameJoiner, UnitsOfOneSampleTimeMakeOneFrame) {
  LocalFrameJoiner joiner;
  const auto sps = unit(0x67, 10), pps = unit(0x68, 8), idr = unit(0x65, 100), p1 = unit(0x41, 50),
             p2 = unit(0x41, 60);
  EXPECT_FALSE(joiner.Add(sps.data(), sps.size(), 0));
  EXPECT_FALSE(joiner.Add(pps.data(), pps.size(), 0));
  EXPECT_FALSE(joiner.Add(idr.data(), idr.size(), 0));
  auto first = joiner.Add(p1.data(), p1.size(), 40);
  ASSERT_TRUE(first);
  // 10 + 8 + 100: the parameter sets and the picture share time 0 and make one frame, handed out
  // only when the unit of 40 ms arrives.
  EXPECT_EQ(first->data.size(), 118);
  EXPECT_EQ(first->timeStampMicros, 0);
  EXPECT_TRUE(first->key);
  auto second = joiner.Add(p2.data(), p2.size(), 80);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->data, QByteArray(reinterpret_cast<const char*>(p1.data()), 50));
  EXPECT_EQ(second->timeStampMicros, 40'000);
  EXPECT_FALSE(second->key);
  auto last = joiner.Finish();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->timeStampMicros, 80'000);
  EXPECT_FALSE(last->key);
  EXPECT_FALSE(joiner.Finish());
  EXPECT_EQ(joiner.framesHanded(), 3);
}

TEST(LocalFrameJoiner, AClipNotStartingAtZeroHandsNoEmptyFrame) {
  LocalFrameJoiner joiner;
  const auto idr = unit(0x65, 20), p = unit(0x41, 20);
  // Nothing is held yet, so the jump to 500 must not hand out an empty frame for time 0.
  EXPECT_FALSE(joiner.Add(idr.data(), idr.size(), 500));
  auto first = joiner.Add(p.data(), p.size(), 540);
  ASSERT_TRUE(first);
  EXPECT_TRUE(first->key);
  EXPECT_EQ(first->timeStampMicros, 500'000);
}

TEST(LocalFrameJoiner, AnOversizedFrameIsDroppedWhole) {
  LocalFrameJoiner joiner;
  const auto small = unit(0x65, 100);
  const std::vector<uint8_t> big(LocalFrameJoiner::kMaxFrameBytes - 50, 0x41);
  EXPECT_FALSE(joiner.Add(small.data(), small.size(), 0));
  auto first = joiner.Add(small.data(), small.size(), 40);
  ASSERT_TRUE(first);
  EXPECT_FALSE(joiner.Add(big.data(), big.size(), 40));  // 100 + big passes the bound
  // The rest of a dropped frame must go too: this unit would fit by itself, but would give a frame
  // with its beginning gone.
  EXPECT_FALSE(joiner.Add(small.data(), small.size(), 40));
  auto next = joiner.Add(small.data(), small.size(), 80);
  EXPECT_FALSE(next);  // the frame of 40 ms was dropped
  auto last = joiner.Finish();
  ASSERT_TRUE(last);
  EXPECT_EQ(last->timeStampMicros, 80'000);
  EXPECT_EQ(last->data.size(), 100);
  // The frames of 0 and 80 ms; the dropped one is not counted.
  EXPECT_EQ(joiner.framesHanded(), 2);
}

TEST(LocalFrameJoiner, NalUnitsOfTwoHundredThousandBytesJoin) {
  LocalFrameJoiner joiner;
  const std::vector<uint8_t> big(200'000, 0x41);
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(joiner.Add(big.data(), big.size(), 0));
  auto frame = joiner.Finish();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->data.size(), 1'000'000);
}

}  // namespace
