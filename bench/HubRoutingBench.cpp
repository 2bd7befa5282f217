// The main view hub's routing of video frames from a connection object to
// the live page and the playback page: one second of 16 channels at 25 fps
// per iteration, beside the same frames handed to the pages directly.
// Prints the overhead ratio and the allocations counted on the hub's path.
#include "devices/DeviceHub.h"
#include "devices/DeviceItem.h"
#include "devices/DeviceList.h"
#include "pages/HubLivePage.h"
#include "pages/HubPlaybackPage.h"

#include <QCoreApplication>
#include "MedianReporter.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <iostream>
#include <map>
#include <new>
#include <vector>

namespace {
// Counts calls to the replaced operator new from any thread. Relaxed order is enough because no
// other data depends on the count.
std::atomic<int64_t> g_allocations{0};
}  // namespace

// Replaces the global operator for the whole program; the default array form ends up here too.
// Memory taken straight from malloc is not counted.
void* operator new(std::size_t size) {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  // malloc(0) may return null, but operator new must return a usable pointer for size 0, so one
  // byte is requested.
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  g_allocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}
// Each delete form has to call free, because both replaced forms of new take their memory from
// malloc.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

constexpr int kChannels = 16;
constexpr int kFramesPerSecond = 25;
constexpr int kFrameBytes = 20000;

// Pages that only sum what they are given.
class SumLivePage : public HubLivePage {
 public:
  int64_t sum = 0;
  void OnVideoFrame(const device::VideoFrame& f) override {
    // Reading the last byte needs a frame of at least one byte; the bench's frames have 20000. The
    // sum gives the call a result that depends on the frame.
    sum += f.Device().size() + f.Channel() + f.Data()[f.Length() - 1] + f.TimeStamp() + f.Index();
  }
  // The benchmark routes video frames only.
  void OnVideoFormat(const device::VideoFormat&) override {}
  void OnAudioFormat(const device::AudioFormat&) override {}
  void OnAudioBlock(const device::AudioBlock&) override {}
  void OnChannelColor(const QString&, int, uint32_t) override {}
  void UpdateAlarmInfo(const QString&) override {}
  void showPtzView(int, int) override {}
  void OnChannelState(const QString&, int, int) override {}
  void UpdatePlayerChannel(const QString&, int, int) override {}
  void PlayPageChannel(const QString&) override {}
  void UpdateDeviceName(const QString&, const QString&, int) override {}
  void PlayChannel(const QString&, int, const QString&, int, const QString&) override {}
  bool PlayDragChannel(const QString&, int, const QString&, int, const platform::Point&, const QString&) override {
    return false;
  }
  bool IsDevicePlaying(const QString&, int) override { return false; }
  bool GetDwellState() override { return false; }
  void SaveModeAndChannelToFile() override {}
};

class SumPlaybackPage : public HubPlaybackPage {
 public:
  int64_t sum = 0;
  QString device;
  QString PageDeviceUUID() const override { return device; }
  void OnVideoFrame(const device::VideoFrame& f) override {
    sum += f.Channel() + f.Data()[0];
  }
  // The benchmark routes video frames only.
  void OnVideoFormat(const device::VideoFormat&) override {}
  void OnAudioFormat(const device::AudioFormat&) override {}
  void OnAudioBlock(const device::AudioBlock&) override {}
  void SearchTimeResult(int, int64_t, int64_t, bool) override {}
  void SearchEventResult(int, int64_t, int64_t, int, bool) override {}
  void SearchFileResult(int, int64_t, int64_t, int, bool) override {}
  void SearchNoDataResult() override {}
  void OnQuertyLastError(int32_t) override {}
};

// Member order matters: the initializer of second reads frame and uuid, so both must be declared
// before it.
struct Setup {
  std::vector<uint8_t> frame = std::vector<uint8_t>(kFrameBytes, 7);
  QString uuid = QStringLiteral("2181442551012345678901234567890");
  SumLivePage live;
  SumPlaybackPage playback;
  // One second of every channel's frames, as the session made them.
  std::vector<device::VideoFrame> second = [this] {
    std::vector<device::VideoFrame> made;
    // Gives 25 * 16 = 400 frames, all channels of one moment before the next. Time stamps go from
    // 0 to 24 * 40000 = 960000, and the flag f == 0 is true just for each channel's first frame.
    for (int f = 0; f < kFramesPerSecond; ++f)
      for (int ch = 0; ch < kChannels; ++ch)
        made.push_back(device::VideoFrame::Make(ch, frame.data(), kFrameBytes, f * 40000, f == 0, f).OfDevice(uuid));
    return made;
  }();
};

// One second of frames through the hub.
void HubRouting(benchmark::State& state) {
  // Declared before the hub and so destroyed after it: the hub is given the addresses of the pages
  // held here.
  Setup s;
  DeviceList list;
  // The listed device, the frames and the playback page all carry the same uuid, so the frames
  // belong to a device the hub's list holds and the page shows.
  list.append(std::make_unique<DeviceItem>(s.uuid));
  DeviceHub hub(list);
  hub.setLivePage(&s.live);
  hub.setPlaybackPage(&s.playback);
  s.playback.device = s.uuid;
  int64_t frames = 0;
  int64_t allocations = 0;
  for (auto _ : state) {
    // The count is read right before and after the routing loop, so allocations made by the setup
    // or between iterations stay out.
    const int64_t before = g_allocations.load(std::memory_order_relaxed);
    for (const device::VideoFrame& frame : s.second) hub.OnVideoFrame(frame);
    allocations += g_allocations.load(std::memory_order_relaxed) - before;
    frames += kFramesPerSecond * kChannels;
  }
  // Using the sums keeps the compiler from dropping the page calls as work without effect.
  benchmark::DoNotOptimize(s.live.sum + s.playback.sum);
  state.counters["frames"] = static_cast<double>(frames);
  // A plain value, not a rate, so the library does not divide it by time. For example, 1200
  // allocations over 3 iterations of 400 frames give 1.0.
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / static_cast<double>(frames);
}

// The same frames handed to the pages by a direct call: the peer.
void DirectToPages(benchmark::State& state) {
  Setup s;
  HubLivePage* live = &s.live;
  HubPlaybackPage* playback = &s.playback;
  // Hides from the compiler which class the pointers refer to, so the calls below stay virtual
  // calls and are not inlined.
  benchmark::DoNotOptimize(live);
  benchmark::DoNotOptimize(playback);
  for (auto _ : state) {
    for (const device::VideoFrame& frame : s.second) {
      // Both pages get each frame, which makes 800 calls per iteration.
      live->OnVideoFrame(frame);
      playback->OnVideoFrame(frame);
    }
  }
  benchmark::DoNotOptimize(s.live.sum + s.playback.sum);
}

// main looks the results up by these function names, so a rename has to be made there too.
BENCHMARK(HubRouting);
BENCHMARK(DirectToPages);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchsupport::MedianReporter reporter;
  // On failure the program ends with 1 and prints no ratio.
  if (!benchsupport::RunRepeated(argc, argv, 5, reporter)) return 1;
  // Median times of the repetitions.
  const double hub = reporter.RealTime("HubRouting");
  const double direct = reporter.RealTime("DirectToPages");
  // The reported times are per iteration, which is 400 frames: 100000 ns would print as 250 ns per
  // frame.
  constexpr double kFrames = kChannels * kFramesPerSecond;
  // A filter can leave out one of the two benchmarks; the line is printed only with both times
  // above zero, which also avoids dividing by zero.
  if (hub > 0 && direct > 0) {
    std::cout << "hub routing: " << hub / kFrames << " ns per frame, direct: " << direct / kFrames
              << " ns per frame, ratio hub/direct " << hub / direct << ", allocations per frame "
              << reporter.Counter("HubRouting", "allocs_per_frame") << "\n";
  }
  return 0;
}
