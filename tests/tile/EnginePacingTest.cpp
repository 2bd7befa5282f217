// Pacing of the decode thread on a test clock, and stopping it.
#include "EngineProbe.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace tile;

namespace {

constexpr int64_t kPacingBase = 10'000'000;  // first timestamp (0 would mean "not started")
constexpr int64_t kMs = 1000;

const uint8_t kJunk[] = {0, 0, 0, 1, 0x65, 0x88, 0x84, 0x00, 0x33, 0xff, 0x12, 0x34, 0x56, 0x78};

struct PacingCase {
  const char* name;
  std::vector<int64_t> offsets;  // ms after kBase
  std::vector<int64_t> shownAt;  // ms after the first frame was shown
  size_t lateAfter = 0;          // the clock jumps after this many frames...
  int64_t lateBy = 0;            // ...by this much (ms)
};

}  // namespace

TEST(EnginePacing, DueTimesFollowTheTimestamps) {
  const std::vector<PacingCase> cases = {
      {"40 ms steps", {0, 40, 80, 120, 160}, {0, 40, 80, 120, 160}},
      {"gap of 1.5 s is not slept", {0, 40, 80, 1580, 1620}, {0, 40, 80, 80, 120}},
      {"just under 1.5 s is slept", {0, 40, 1539}, {0, 40, 1539}},
      {"backward jump runs at once until caught up", {0, 40, 80, 0, 40, 80, 120}, {0, 40, 80, 80, 80, 80, 120}},
      {"late frames run at once, schedule advances", {0, 40, 80, 120, 160}, {0, 40, 140, 140, 160}, 2, 100},
  };
  for (const PacingCase& c : cases) {
    EngineRig rig;
    auto& clock = rig.clock;
    auto& probe = rig.probe;
    auto& engine = rig.engine;
    probe.afterFeedback = [&](size_t n) {
      if (n == c.lateAfter) clock->now += c.lateBy * kMs;
    };
    ASSERT_TRUE(engine.CodecInit(352, 288));
    const int64_t start = clock->now.load();
    // Index 0 reports every frame, decodable or not.
    for (int64_t off : c.offsets) engine.OnVideoFrame(device::VideoFrame::Make(0, kJunk, sizeof kJunk, kPacingBase + off * kMs, true, 0));
    ASSERT_TRUE(probe.WaitFor([&] { return probe.feedback.size() == c.offsets.size(); })) << c.name;
    engine.ReleaseThread();
    std::vector<int64_t> shown;
    for (int64_t at : probe.feedbackAt) shown.push_back((at - start) / kMs);
    EXPECT_EQ(shown, c.shownAt) << c.name;
  }
}

TEST(EnginePacing, FeedbackForEverySixthIndexAndKeyFrames) {
  EngineRig rig;
  auto& probe = rig.probe;
  auto& engine = rig.engine;
  ASSERT_TRUE(engine.CodecInit(352, 288));
  struct F { int32_t index; bool key; };
  const std::vector<F> frames = {{12, true}, {13, false}, {13, true}, {-6, false}, {-7, false}, {18, false}, {7, false}};
  int64_t ts = kPacingBase;
  for (const F& f : frames) engine.OnVideoFrame(device::VideoFrame::Make(0, kJunk, sizeof kJunk, ts += 40 * kMs, f.key, f.index));
  engine.OnVideoFrame(device::VideoFrame::Make(0, kJunk, sizeof kJunk, ts += 40 * kMs, false, 0));  // the end marker
  ASSERT_TRUE(probe.WaitFor([&] { return !probe.feedback.empty() && probe.feedback.back() == 0; }));
  EXPECT_EQ(probe.feedback, (std::vector<int32_t>{12, 13, -6, 18, 0}));
}

TEST(EnginePacing, StopDuringALongWaitReturnsAtOnce) {
  EngineRig rig(1'000'000);
  auto& clock = rig.clock;
  auto& probe = rig.probe;
  auto& engine = rig.engine;
  ASSERT_TRUE(engine.CodecInit(352, 288));
  engine.OnVideoFrame(device::VideoFrame::Make(0, kJunk, sizeof kJunk, kPacingBase, true, 0));
  engine.OnVideoFrame(device::VideoFrame::Make(0, kJunk, sizeof kJunk, kPacingBase + 1'400'000, false, 0));
  ASSERT_TRUE(probe.WaitFor([&] { return clock->blocked.load(); }));
  engine.ReleaseThread();  // hangs here if the wait cannot be cut short
  EXPECT_FALSE(engine.IsDecoding());
  EXPECT_EQ(probe.FeedbackCount(), 1u) << "the waiting frame is dropped";
}

TEST(EnginePacing, StopDuringARealWaitOnTheSteadyClock) {
  EngineProbe probe;
  DecodeEngine engine;
  engine.SetSinks(probe.Sinks(&engine));
  ASSERT_TRUE(engine.CodecInit(352, 288));
  engine.OnVideoFrame(device::VideoFrame::Make(0, kJunk, sizeof kJunk, kPacingBase, true, 0));
  engine.OnVideoFrame(device::VideoFrame::Make(0, kJunk, sizeof kJunk, kPacingBase + 1'400'000, false, 0));
  ASSERT_TRUE(probe.WaitFor([&] { return probe.feedback.size() == 1; }));
  const auto before = std::chrono::steady_clock::now();
  engine.ReleaseThread();
  const auto took = std::chrono::steady_clock::now() - before;
  EXPECT_LT(took, std::chrono::milliseconds(500)) << "the 1.4 s wait was sat out";
}

TEST(EnginePacing, QueueFloodIsBoundedAndWaitsForAKeyFrame) {
  EngineRig rig(1);  // the thread stalls on its second frame; the queue fills
  auto& clock = rig.clock;
  auto& probe = rig.probe;
  auto& engine = rig.engine;
  ASSERT_TRUE(engine.CodecInit(352, 288));
  engine.OnVideoFrame(device::VideoFrame::Make(0, kJunk, sizeof kJunk, kPacingBase, true, 0));
  engine.OnVideoFrame(device::VideoFrame::Make(0, kJunk, sizeof kJunk, kPacingBase + 40 * kMs, false, 0));
  ASSERT_TRUE(probe.WaitFor([&] { return clock->blocked.load(); }));
  std::vector<uint8_t> big(200'000, 0);
  for (int i = 0; i < 500; ++i)
    engine.OnVideoFrame(device::VideoFrame::Make(0, big.data(), static_cast<int>(big.size()), kPacingBase + (80 + 40 * i) * kMs, i % 25 == 0, 1));
  EXPECT_LE(engine.QueuedFrames() * big.size(), FrameQueue::kMaxBytes);
  EXPECT_LE(engine.QueuedFrames(), 60u) << "about two seconds of frames at most";
  const DecodeEngine::Drops drops = engine.StreamDrops();
  EXPECT_GT(drops.queue, 0u);
  EXPECT_LE(drops.queue, 501u);
  engine.ReleaseThread();
  EXPECT_EQ(engine.StreamDrops().queue, 0u) << "a stream's drops end with it";
}

// The queue counts every frame it empties out and every one it refuses up to
// the next key frame.
TEST(FrameQueueDrops, EmptiedAndRefusedFramesAreCounted) {
  struct Case {
    const char* name;
    int frames;         // pushed 40 ms apart, the first a key frame
    int keyEvery;       // a key frame every so many
    size_t bytes;       // each
    uint64_t dropped;
  };
  const Case cases[] = {
      {"within the bounds", 40, 25, 100, 0},
      // The 52nd frame passes two seconds: 51 emptied, it and the next 23 refused up to frame 75.
      {"past two seconds", 80, 25, 100, 51 + 24},
      // The 9th 1 MB frame passes 8 MB: 8 emptied, it refused, frame 10 is a key frame.
      {"past 8 MB", 10, 9, 1024 * 1024, 8 + 1},
  };
  for (const Case& c : cases) {
    FrameQueue queue;
    std::vector<uint8_t> data(c.bytes, 0);
    for (int i = 0; i < c.frames; ++i)
      queue.Push(device::CFrame::init(data.data(), static_cast<int>(data.size()), 0, i % c.keyEvery == 0,
                                      kPacingBase + i * 40 * kMs, 1, i));
    EXPECT_EQ(queue.Dropped(), c.dropped) << c.name;
    queue.Clear();
    EXPECT_EQ(queue.Dropped(), 0u) << c.name;
  }
}
