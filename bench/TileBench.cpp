// The video tile's engine against libavcodec alone on the same streams: per
// picture flat out, and 16 streams paced at 25 fps (16 engines whose
// pictures a screen thread takes and paints, beside 16 threads decoding
// alone), the process's CPU counted; the resident memory of 16 tiles of
// 1080p; the paint of one shown picture. Each stream both as the encoder's
// fastest setting and as a camera sends it (main profile, CABAC, about
// 2 Mbit/s, noise). Ratios come from medians of repetitions.
#include "AccessUnits.h"
#include "FlatYuv.h"
#include "MedianReporter.h"
#include "tile/DecodeEngine.h"
#include "tile/EngineClock.h"
#include "tile/PictureView.h"
#include "tile/StopSignal.h"
#include "media/CVideoFormatConvert.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

using Unit = AccessUnit;

// Both 25 fps runs use this count and divide their CPU time by it. The benchmark names and the
// printed texts spell out 16 themselves, so a change here has to be made there too.
constexpr int kStreams = 16;
// A tile of the 16-tile grid on a 1280 x 800 live page, in device pixels.
constexpr int kTileWidth = 316;
constexpr int kTileHeight = 196;

// Reads and splits a stream on the first request, so the file work happens once per name, not once
// per repetition. Entries of a std::map stay in place when others are added, so callers may keep
// the reference. A file that can't be opened is cached as an empty list and not tried again. The
// cache has no lock: call it from one thread.
const std::vector<Unit>& Units(const std::string& name) {
  static std::map<std::string, std::vector<Unit>> cache;
  auto it = cache.find(name);
  if (it == cache.end()) {
    QFile file(QStringLiteral(CMS_BENCH_FIXTURE_DIR "/") + QString::fromStdString(name) + ".h264");
    it = cache.emplace(name, file.open(QIODevice::ReadOnly) ? SplitAccessUnits(file.readAll()) : std::vector<Unit>{})
             .first;
  }
  return it->second;
}

// The clock sums the CPU time of all threads of the process, ended ones included. Only the
// difference of two readings says something about a run.
double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The first two fields of statm are total and resident size, counted in pages: 25,600 resident
// pages of 4,096 bytes give 100 MB. The result is 0 if the file can't be read.
double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// libavcodec alone: the same flags, every picture received.
class PlainDecoder {
 public:
  PlainDecoder() {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    m_ctx = avcodec_alloc_context3(codec);
    // The flags and the thread count have to be set before avcodec_open2 to take effect. One
    // thread means the decoding runs on the caller's thread, without libavcodec workers of its
    // own.
    m_ctx->flags |= AV_CODEC_FLAG_LOW_DELAY;
    m_ctx->thread_count = 1;
    avcodec_open2(m_ctx, codec, nullptr);
    m_pkt = av_packet_alloc();
    m_frame = av_frame_alloc();
  }
  ~PlainDecoder() {
    av_frame_free(&m_frame);
    av_packet_free(&m_pkt);
    avcodec_free_context(&m_ctx);
  }
  // Sends one access unit and takes pictures until the decoder has no more to give, so that it can
  // accept the next packet. Returns how many came out, which may be 0.
  int Decode(const Unit& u) {
    m_padded.assign(u.bytes.begin(), u.bytes.end());
    // libavcodec's bit readers may read past the end of the data, so zeroed padding follows it.
    // The packet's size leaves the padding out. The vector keeps its capacity, so later units
    // seldom allocate.
    m_padded.resize(m_padded.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    m_pkt->data = m_padded.data();
    m_pkt->size = static_cast<int>(u.bytes.size());
    avcodec_send_packet(m_ctx, m_pkt);
    int pictures = 0;
    while (avcodec_receive_frame(m_ctx, m_frame) == 0) ++pictures;
    return pictures;
  }

 private:
  AVCodecContext* m_ctx = nullptr;
  AVPacket* m_pkt = nullptr;
  AVFrame* m_frame = nullptr;
  std::vector<uint8_t> m_padded;
};

void DecodeAlone(benchmark::State& state, std::string name) {
  const auto& units = Units(name);
  for (auto _ : state) {
    // A new decoder for each iteration starts the stream without state from the last one; making
    // and freeing it is part of the measured time.
    PlainDecoder decoder;
    int pictures = 0;
    for (const Unit& u : units) pictures += decoder.Decode(u);
    benchmark::DoNotOptimize(pictures);
  }
  state.SetItemsProcessed(state.iterations() * int64_t(units.size()));
}

// A clock that never waits: the engine runs flat out.
class NoWaitClock : public tile::EngineClock {
 public:
  int64_t NowMicros() override { return 0; }
  // Returns at once whatever the deadline, but still answers false after a stop, so that the
  // engine's wait reports the stop.
  bool WaitUntil(int64_t, tile::StopSignal& stop) override { return !stop.Stopped(); }
};

// The main thread's part for a set of engines: each hand-off is taken and
// its picture painted into a target of the tile's size, as the view does.
class Screen {
 public:
  explicit Screen(QSize tile) : m_target(tile, QImage::Format_RGB32), m_thread([this] { Run(); }) {}
  // The flag is set under the lock so that the thread can't miss it between its check and its
  // wait. Engines still queued are dropped, and the join means no engine is touched after this
  // returns.
  ~Screen() {
    {
      std::lock_guard<std::mutex> g(m_lock);
      m_stop = true;
    }
    m_cv.notify_all();
    m_thread.join();
  }
  // The returned function holds plain pointers to this screen and to the engine: both must outlive
  // its last call. It only queues the engine, so the calling thread never waits for a paint. An
  // engine may be queued more than once.
  std::function<void()> HandOffFor(tile::DecodeEngine* engine) {
    return [this, engine] {
      std::lock_guard<std::mutex> g(m_lock);
      m_due.push_back(engine);
      // The painting thread and WaitFor share this condition variable with different conditions;
      // waking just one could pick the wrong waiter.
      m_cv.notify_all();
    };
  }
  // Waits until `count` pictures were painted.
  void WaitFor(size_t count) {
    std::unique_lock<std::mutex> lock(m_lock);
    m_cv.wait(lock, [&] { return m_painted >= count; });
  }
  // Clears only the count of painted pictures, not the queue, so that WaitFor counts anew for the
  // next iteration.
  void Reset() {
    std::lock_guard<std::mutex> g(m_lock);
    m_painted = 0;
  }

 private:
  void Run() {
    tile::DecodeEngine::HandOff handOff;
    std::unique_lock<std::mutex> lock(m_lock);
    while (true) {
      m_cv.wait(lock, [&] { return m_stop || !m_due.empty(); });
      if (m_stop) return;
      tile::DecodeEngine* engine = m_due.front();
      m_due.pop_front();
      // Taking and painting happen without the lock, so engines can queue further hand-offs
      // meanwhile.
      lock.unlock();
      engine->TakeHandOff(handOff);
      // An engine queued twice may have no picture left at the second take. Such a hand-off is
      // neither painted nor counted.
      const bool shown = handOff.picture.IsValid();
      if (shown) {
        QPainter painter(&m_target);
        painter.drawImage(QRectF(m_target.rect()), handOff.picture.image);
      }
      // Lets go of the picture before the next wait, so that an idle screen doesn't keep its image
      // alive.
      handOff.picture = tile::TilePicture();
      lock.lock();
      m_painted += shown ? 1 : 0;
      m_cv.notify_all();
    }
  }

  QImage m_target;
  std::mutex m_lock;
  std::condition_variable m_cv;
  std::deque<tile::DecodeEngine*> m_due;
  size_t m_painted = 0;
  bool m_stop = false;
  // Declared last, so the lock, the queue and the flag exist before the thread starts to use them.
  std::thread m_thread;
};

// Hands in the units as fast as the engine takes them: with 9 or more queued it sleeps, with 8 it
// goes on, so the queue stays short however long the stream is. Time stamps start at 1,000,000 us
// and rise by 40,000 (25 fps): unit 3 gets 1,120,000. TileEngine computes the last stamp by the
// same rule, so the two must change together.
void Feed(tile::DecodeEngine& engine, const std::vector<Unit>& units) {
  for (size_t i = 0; i < units.size(); ++i) {
    while (engine.QueuedFrames() > 8) std::this_thread::sleep_for(std::chrono::microseconds(200));
    engine.OnVideoFrame(device::VideoFrame::Make(0, reinterpret_cast<const uint8_t*>(units[i].bytes.constData()),
                       static_cast<int>(units[i].bytes.size()), 1'000'000 + int64_t(i) * 40000, units[i].key,
                       static_cast<int32_t>(i)));
  }
}

// One engine flat out, its pictures made for a tile of the 16-tile grid and painted.
void TileEngine(benchmark::State& state, std::string name) {
  const auto& units = Units(name);
  // Made before the screen and so destroyed after it: the screen's thread, which calls into the
  // engine, is gone by then.
  tile::DecodeEngine engine(std::make_shared<NoWaitClock>());
  Screen screen({kTileWidth, kTileHeight});
  tile::DecodeEngine::Sinks sinks;
  sinks.handOff = screen.HandOffFor(&engine);
  engine.SetSinks(sinks);
  engine.SetViewSize({kTileWidth, kTileHeight});
  for (auto _ : state) {
    engine.CodecInit(704, 576);
    screen.Reset();
    Feed(engine, units);
    // Pictures that found the screen behind are replaced by later ones; the
    // last one always shows.
    while (engine.LastFrameTimeStamp() != 1'000'000 + int64_t(units.size() - 1) * 40000)
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    // The last stamp alone doesn't show that the screen got its turn, so the iteration also waits
    // for at least one paint since the reset.
    screen.WaitFor(1);
  }
  // Comes while the screen still exists, since the engine's sink points to it.
  engine.ReleaseThread();
  state.SetItemsProcessed(state.iterations() * int64_t(units.size()));
}

struct PacedRun {
  // CPU seconds divided by streams and by wall seconds: 8 s of CPU for 16 streams over 10 s is 8 /
  // 16 / 10 = 0.05, or 5 % of a core.
  double cpuPerStream;  // share of a core per stream over the run
  double residentMb;
};

// 16 engines fed as from 16 devices at 25 fps; each paces its frames itself.
PacedRun SixteenEngines(const std::vector<Unit>& units, QSize tile) {
  // Declared before the screen, so that its thread ends before the engines go. The unique_ptrs
  // keep each engine's address fixed while the vector grows, which the sinks rely on.
  std::vector<std::unique_ptr<tile::DecodeEngine>> engines;
  Screen screen(tile);
  for (int i = 0; i < kStreams; ++i) {
    // No clock is passed, unlike in TileEngine: these engines run on their default one.
    engines.push_back(std::make_unique<tile::DecodeEngine>());
    tile::DecodeEngine::Sinks sinks;
    sinks.handOff = screen.HandOffFor(engines.back().get());
    engines.back()->SetSinks(sinks);
    engines.back()->SetViewSize(tile);
    engines.back()->CodecInit(704, 576);
  }
  // Read after the setup, so making the engines isn't charged to the streams. The feeding and the
  // screen's painting are, since they share the process.
  const double cpu0 = ProcessCpuSeconds();
  const auto t0 = std::chrono::steady_clock::now();
  double resident = 0;
  for (size_t i = 0; i < units.size(); ++i) {
    // Each due time is counted from t0, so late wake-ups don't add up: unit 25 is due at 1,000 ms.
    // A round that is late is followed by the next without a pause.
    std::this_thread::sleep_until(t0 + std::chrono::milliseconds(40 * i));
    for (auto& e : engines)
      e->OnVideoFrame(device::VideoFrame::Make(0, reinterpret_cast<const uint8_t*>(units[i].bytes.constData()),
                     static_cast<int>(units[i].bytes.size()), 1'000'000 + int64_t(i) * 40000, units[i].key, 1));
    // Sampled halfway, with all engines fed and running. The figure is the whole process's, the
    // cached streams included.
    if (i == units.size() / 2) resident = ResidentMegabytes();
  }
  const int64_t last = 1'000'000 + int64_t(units.size() - 1) * 40000;
  for (auto& e : engines)
    while (e->LastFrameTimeStamp() != last) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  // Read before the engines' threads are released, so that the teardown isn't counted.
  const double cpu = ProcessCpuSeconds() - cpu0;
  for (auto& e : engines) e->ReleaseThread();
  return {cpu / kStreams / wall, resident};
}

// The peer: 16 threads decoding the same frames alone at 25 fps.
double SixteenDecoders(const std::vector<Unit>& units) {
  std::vector<std::unique_ptr<PlainDecoder>> decoders;
  // Made before the clocks are read, as the engines are in the other run, so that opening the
  // codecs stays out of the figure.
  for (int i = 0; i < kStreams; ++i) decoders.push_back(std::make_unique<PlainDecoder>());
  const double cpu0 = ProcessCpuSeconds();
  const auto t0 = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (int i = 0; i < kStreams; ++i)
    threads.emplace_back([&, i] {
      // The index is captured by value because the loop goes on changing it. Each thread has a
      // decoder to itself and only reads the shared units; the references it holds stay valid
      // because all threads are joined before the return.
      PlainDecoder& decoder = *decoders[i];
      for (size_t f = 0; f < units.size(); ++f) {
        std::this_thread::sleep_until(t0 + std::chrono::milliseconds(40 * f));
        benchmark::DoNotOptimize(decoder.Decode(units[f]));
      }
    });
  for (auto& t : threads) t.join();
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  return (ProcessCpuSeconds() - cpu0) / kStreams / wall;
}

void SixteenEnginesPaced(benchmark::State& state, std::string name) {
  const auto& units = Units(name);
  for (auto _ : state) {
    const PacedRun run = SixteenEngines(units, {kTileWidth, kTileHeight});
    // Assigned, not summed: the benchmark is registered with one iteration, so each repetition
    // reports its own run.
    state.counters["cpu_per_stream"] = run.cpuPerStream;
    state.counters["resident_mb"] = run.residentMb;
  }
}

void SixteenDecodersPaced(benchmark::State& state, std::string name) {
  const auto& units = Units(name);
  for (auto _ : state) state.counters["cpu_per_stream"] = SixteenDecoders(units);
}

// Painting one shown picture into its tile: as made now (upright 32-bit at
// the tile's size, a copy) and as it was (the full D1 picture in 24-bit
// rows stored bottom up, flipped and scaled while painting).
void PaintShown(benchmark::State& state) {
  PictureView view;
  view.resize(kTileWidth, kTileHeight);
  tile::TilePicture picture;
  picture.width = 704;
  picture.height = 576;
  picture.image = QImage(kTileWidth, kTileHeight, QImage::Format_RGB32);
  picture.image.fill(0x404040);
  // The image already has the tile's size, while width and height keep the 704 x 576 of the
  // source. The view is never shown; render draws it straight into the target.
  view.setPicture(picture);
  QImage target(kTileWidth, kTileHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    view.render(&target);
    benchmark::DoNotOptimize(target.constBits());
  }
}

void PaintFlippedBgr(benchmark::State& state) {
  std::vector<uint8_t> pixels(704 * 576 * 3, 0x40);
  // QImage wraps the buffer without copying it, so the vector must outlive the image. A row is 704
  // * 3 = 2,112 bytes.
  const QImage image(pixels.data(), 704, 576, 704 * 3, QImage::Format_BGR888);
  QImage target(kTileWidth, kTileHeight, QImage::Format_RGB32);
  for (auto _ : state) {
    QPainter painter(&target);
    // Together the two steps map y to 196 - y: the image's first row lands at the bottom edge of
    // the tile and its last at the top.
    painter.translate(0, kTileHeight);
    painter.scale(1, -1);
    painter.drawImage(QRectF(0, 0, kTileWidth, kTileHeight), image);
    // Ends the painting before the target's bits are read.
    painter.end();
    benchmark::DoNotOptimize(target.constBits());
  }
}

// Each name serves as the file's stem, as the suffix of the benchmark names and as the key in
// Report; a new entry needs a matching .h264 file in the fixture directory.
const char* const kFixtures[] = {"d1", "camera", "hd"};

// Looks the figures up by the names registered in main, so a renamed benchmark must be renamed
// here too. A line is printed only when its figures are above zero, which also keeps the ratios
// from dividing by zero. A tile engine at 26 ms against 20 ms alone prints 1.30.
void Report(const benchsupport::MedianReporter& r) {
  const media::CVideoFormatConvert convert;
  std::printf("conversion path: %s; ratios from medians of the repetitions\n",
              media::CVideoFormatConvert::PathName(convert.ActivePath()));
  for (const char* name : kFixtures) {
    const double tile = r.RealTime(std::string("tile_engine/") + name);
    const double alone = r.RealTime(std::string("decode_alone/") + name);
    if (tile > 0 && alone > 0)
      std::printf("%s flat out: tile engine / decoding alone = %.2f (target <= 1.3)\n", name, tile / alone);
    const std::string engines = std::string("16_engines_25fps/") + name;
    const double e = r.Counter(engines, "cpu_per_stream");
    const double d = r.Counter(std::string("16_decoders_25fps/") + name, "cpu_per_stream");
    if (e > 0 && d > 0)
      std::printf("%s 16 streams at 25 fps: %.1f %% of a core per stream, ratio to 16 paced decoders %.2f "
                  "(target <= 1.3, aim 1.15); resident %.0f MB\n",
                  name, e * 100, e / d, r.Counter(engines, "resident_mb"));
  }
  const double resident = r.Counter("16_engines_25fps/hd", "resident_mb");
  if (resident > 0) std::printf("16 tiles of 1080p: %.0f MB resident (target < 300)\n", resident);
  const double shown = r.RealTime("paint/shown"), flipped = r.RealTime("paint/flipped_bgr24");
  if (shown > 0 && flipped > 0)
    std::printf("paint of one tile: %.1f us, as before %.1f us, ratio %.3f\n", shown, flipped,
                shown / flipped);
}

}  // namespace

int main(int argc, char** argv) {
  // Qt picks its platform plugin while QApplication is constructed, so this must come first. A
  // platform already set in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QLoggingCategory::setFilterRules(QStringLiteral("cms.*.info=false\ncms.*.debug=false"));
  for (const char* name : kFixtures) {
    const std::string n = name;
    benchmark::RegisterBenchmark(("decode_alone/" + n).c_str(), DecodeAlone, n)->Unit(benchmark::kMillisecond);
    // The decoding isn't done on the benchmark's own thread, which mostly sleeps. Wall time
    // therefore decides the result and the number of iterations; that thread's CPU time would say
    // little.
    benchmark::RegisterBenchmark(("tile_engine/" + n).c_str(), TileEngine, n)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    // One pass already lasts as long as the stream does at 25 fps, so a single iteration is fixed
    // instead of letting the library search for a count.
    benchmark::RegisterBenchmark(("16_engines_25fps/" + n).c_str(), SixteenEnginesPaced, n)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    benchmark::RegisterBenchmark(("16_decoders_25fps/" + n).c_str(), SixteenDecodersPaced, n)
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  }
  benchmark::RegisterBenchmark("paint/shown", PaintShown)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("paint/flipped_bgr24", PaintFlippedBgr)->Unit(benchmark::kMicrosecond);
  benchsupport::MedianReporter reporter;
  if (!benchsupport::RunRepeated(argc, argv, 5, reporter)) return 1;
  Report(reporter);
  return 0;
}
