// How long a decode thread waits for its recorder while the main thread
// rolls clips over: four tiles record an HD stream (frames handed in every
// 2 ms, so a group of pictures is long in the pre-record list), and the main
// thread rolls all four clips over at once, as their 5-second checks do.
// Printed: per rollover round the longest time one frame's hand-in took on
// any decode thread, and the main thread's time for the four rollovers;
// medians over the rounds.
#include "AccessUnits.h"
#include "device/CFrame.h"
#include "tile/TileRecorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kTiles = 4;
constexpr int kRounds = 15;
constexpr auto kFramePeriod = std::chrono::milliseconds(2);

std::vector<AccessUnit> LoadUnits() {
  QFile file(QStringLiteral(CMS_BENCH_FIXTURE_DIR "/hd.h264"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return SplitAccessUnits(file.readAll());
}

int64_t Micros(Clock::duration d) { return std::chrono::duration_cast<std::chrono::microseconds>(d).count(); }

// One tile's decode thread: hands the stream's frames to its recorder in a
// loop and keeps the longest hand-in since the last Take.
class FeedingTile {
 public:
  FeedingTile(const std::vector<AccessUnit>& units) : m_units(units) {}
  ~FeedingTile() { Stop(); }

  void Start() {
    m_thread = std::thread([this] { Run(); });
  }
  void Stop() {
    m_running = false;
    if (m_thread.joinable()) m_thread.join();
  }
  int64_t TakeLongestMicros() { return m_longest.exchange(0); }
  tile::TileRecorder& Recorder() { return m_recorder; }

 private:
  void Run() {
    int64_t ts = 1'000'000;
    auto next = Clock::now();
    for (size_t i = 0; m_running.load(); i = (i + 1) % m_units.size()) {
      const AccessUnit& u = m_units[i];
      auto frame = device::CFrame::init(reinterpret_cast<const uint8_t*>(u.bytes.constData()),
                                        static_cast<int>(u.bytes.size()), 0, u.key, ts += 40'000, 1, 0);
      const auto start = Clock::now();
      m_recorder.OnFrame(*frame);
      const int64_t took = Micros(Clock::now() - start);
      int64_t seen = m_longest.load();
      while (took > seen && !m_longest.compare_exchange_weak(seen, took)) {
      }
      next += kFramePeriod;
      std::this_thread::sleep_until(next);
    }
  }

  const std::vector<AccessUnit>& m_units;
  tile::TileRecorder m_recorder;
  std::thread m_thread;
  std::atomic<bool> m_running{true};
  std::atomic<int64_t> m_longest{0};
};

int64_t Median(std::vector<int64_t> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void BM_RolloverDecodeWait(benchmark::State& state) {
  static const std::vector<AccessUnit> units = LoadUnits();
  if (units.empty()) {
    state.SkipWithError("no benchmark stream");
    return;
  }
  QTemporaryDir dir(QDir::tempPath() + "/recorder-bench-XXXXXX");
  std::vector<int64_t> waits, rollovers;
  for (auto _ : state) {
    std::vector<std::unique_ptr<FeedingTile>> tiles;
    for (int t = 0; t < kTiles; ++t) tiles.push_back(std::make_unique<FeedingTile>(units));
    int clip = 0;
    auto open = [&](FeedingTile& tile) {
      tile.Recorder().CreateMP4File(dir.filePath(QString::number(clip++) + ".mp4"), 1920, 1080);
    };
    for (auto& tile : tiles) {
      open(*tile);
      tile->Start();
    }
    for (int round = 0; round < kRounds; ++round) {
      // Roll over late in a group of pictures, when the pre-record lists are long.
      while (tiles[0]->Recorder().PreRecordCount() < 20) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      for (auto& tile : tiles) tile->TakeLongestMicros();
      const auto start = Clock::now();
      for (auto& tile : tiles) {
        tile->Recorder().CloseMP4File();
        open(*tile);
      }
      rollovers.push_back(Micros(Clock::now() - start));
      std::this_thread::sleep_for(std::chrono::milliseconds(20));  // frames that waited come through
      int64_t longest = 0;
      for (auto& tile : tiles) longest = std::max(longest, tile->TakeLongestMicros());
      waits.push_back(longest);
      // Keep the disk use small: the clips closed in this round go.
      for (int old = clip - 2 * kTiles; old >= 0 && old < clip - kTiles; ++old)
        QFile::remove(dir.filePath(QString::number(old) + ".mp4"));
    }
    for (auto& tile : tiles) {
      tile->Stop();
      tile->Recorder().CloseMP4File();
    }
  }
  state.counters["decode_wait_us_median"] = double(Median(waits));
  state.counters["rollover_us_median"] = double(Median(rollovers));
  std::printf("rollover of %d recording tiles: longest decode-thread wait %lld us, main thread %lld us (medians of %zu)\n",
              kTiles, static_cast<long long>(Median(waits)), static_cast<long long>(Median(rollovers)), waits.size());
}

}  // namespace

BENCHMARK(BM_RolloverDecodeWait)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QLoggingCategory::setFilterRules(QStringLiteral("cms.*.info=false\ncms.*.debug=false"));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
