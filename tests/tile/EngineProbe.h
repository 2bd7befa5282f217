#pragma once

#include "tile/DecodeEngine.h"
#include "tile/EngineClock.h"
#include "tile/StopSignal.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

// A clock that moves only when the engine waits (or a test moves it), so
// every due time is exact. Waits longer than blockAbove hang until a stop.
class TestClock : public tile::EngineClock {
 public:
  std::atomic<int64_t> now{5'000'000'000};
  int64_t blockAbove = 0;  // 0 = never block
  std::atomic<bool> blocked{false};

  int64_t NowMicros() override { return now.load(); }
  bool WaitUntil(int64_t due, tile::StopSignal& stop) override {
    const int64_t wait = due - now.load();
    if (blockAbove > 0 && wait > blockAbove) {
      blocked = true;
      stop.WaitForStop();
      return false;
    }
    if (due > now.load()) now = due;
    return !stop.Stopped();
  }
};

// Gathers what the engine hands out, on the decode thread.
class EngineProbe {
 public:
  struct Shown {
    int64_t at;
    int64_t timeStamp;
    tile::TilePicture picture;
  };

  explicit EngineProbe(tile::EngineClock* clock = nullptr) : m_clock(clock) {}

  // Takes every hand-off at once, on the decode thread, so every picture
  // and report is seen.
  tile::DecodeEngine::Sinks Sinks(tile::DecodeEngine* engine) {
    tile::DecodeEngine::Sinks s;
    s.handOff = [this, engine] {
      tile::DecodeEngine::HandOff h;
      engine->TakeHandOff(h);
      std::lock_guard<std::mutex> g(m_lock);
      if (h.picture.IsValid()) {
        // A copy of its own: the engine's buffer goes back at once.
        h.picture.image = h.picture.image.copy();
        pictures.push_back({m_clock ? m_clock->NowMicros() : 0, h.picture.timeStamp, std::move(h.picture)});
      }
      for (const tile::TileReport& r : h.reports) {
        if (r.kind == tile::TileReport::Kind::TimeStamp) {
          timeStamps.push_back(r.value);
          continue;
        }
        feedback.push_back(int32_t(r.value));
        feedbackAt.push_back(m_clock ? m_clock->NowMicros() : 0);
        if (afterFeedback) afterFeedback(feedback.size());
      }
      m_cv.notify_all();
    };
    s.recordFailed = [this](auto&&...) { recordFailures++; };  // whatever failed
    return s;
  }

  // Waits (at most a few seconds) until the condition holds under the lock.
  template <typename Pred>
  bool WaitFor(Pred pred, int ms = 5000) {
    std::unique_lock<std::mutex> lock(m_lock);
    return m_cv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return pred(); });
  }
  size_t PictureCount() { std::lock_guard<std::mutex> g(m_lock); return pictures.size(); }
  size_t FeedbackCount() { std::lock_guard<std::mutex> g(m_lock); return feedback.size(); }

  std::vector<Shown> pictures;
  std::vector<int64_t> timeStamps;  // the reports, one per picture
  std::vector<int32_t> feedback;
  std::vector<int64_t> feedbackAt;
  std::function<void(size_t)> afterFeedback;
  std::atomic<int> recordFailures{0};

 private:
  tile::EngineClock* m_clock;
  std::mutex m_lock;
  std::condition_variable m_cv;
};

// A decode engine on a test clock, with a probe on its sinks.
struct EngineRig {
  explicit EngineRig(int64_t blockAbove = 0) : clock(MakeClock(blockAbove)), probe(clock.get()), engine(clock) {
    engine.SetSinks(probe.Sinks(&engine));
  }
  static std::shared_ptr<TestClock> MakeClock(int64_t blockAbove) {
    auto c = std::make_shared<TestClock>();
    c->blockAbove = blockAbove;
    return c;
  }

  std::shared_ptr<TestClock> clock;
  EngineProbe probe;
  tile::DecodeEngine engine;
};
