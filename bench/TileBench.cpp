// The tile's per-picture work (decode, convert, hand-off) against libavcodec
// decoding alone on the same streams; the main thread's cost to show one
// picture against decoding the bitmap image there; 16 engines at 25 fps.
#include "AccessUnits.h"
#include "FlatYuv.h"
#include "tile/DecodeEngine.h"
#include "tile/EngineClock.h"
#include "tile/PictureView.h"
#include "tile/StopSignal.h"
#include "media/BitmapHeader.h"
#include "media/CVideoFormatConvert.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLoggingCategory>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
}

namespace {

using Unit = AccessUnit;

std::vector<Unit> LoadUnits(const char* name) {
  QFile file(QStringLiteral(CMS_BENCH_FIXTURE_DIR "/") + name + ".h264");
  if (!file.open(QIODevice::ReadOnly)) return {};
  return SplitAccessUnits(file.readAll());
}

const std::vector<Unit>& Units(const char* name) {
  static std::map<std::string, std::vector<Unit>> cache;
  auto it = cache.find(name);
  if (it == cache.end()) it = cache.emplace(name, LoadUnits(name)).first;
  return it->second;
}

// Seconds per picture, best iteration, by benchmark name.
std::map<std::string, double>& Results() {
  static std::map<std::string, double> r;
  return r;
}

void Note(const std::string& name, double secondsPerPicture) {
  auto [it, fresh] = Results().emplace(name, secondsPerPicture);
  if (!fresh) it->second = std::min(it->second, secondsPerPicture);
}

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return t.tv_sec + t.tv_nsec * 1e-9;
}

// libavcodec alone: the same flags, every picture received.
class PlainDecoder {
 public:
  PlainDecoder() {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
    m_ctx = avcodec_alloc_context3(codec);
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
  int Decode(const Unit& u) {
    m_padded.assign(u.bytes.begin(), u.bytes.end());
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

int DecodeAll(const std::vector<Unit>& units) {
  PlainDecoder decoder;
  int pictures = 0;
  for (const Unit& u : units) pictures += decoder.Decode(u);
  return pictures;
}

void BM_DecodeAlone(benchmark::State& state, const char* name) {
  const auto& units = Units(name);
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    benchmark::DoNotOptimize(DecodeAll(units));
    Note(std::string("decode ") + name,
         std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / units.size());
  }
  state.SetItemsProcessed(state.iterations() * units.size());
}

// A clock that never waits: the engine runs flat out.
class NoWaitClock : public tile::EngineClock {
 public:
  int64_t NowMicros() override { return 0; }
  bool WaitUntil(int64_t, tile::StopSignal& stop) override { return !stop.Stopped(); }
};

struct Counter {
  std::mutex lock;
  std::condition_variable cv;
  size_t pictures = 0;
};

void Feed(tile::DecodeEngine& engine, const std::vector<Unit>& units, int64_t base) {
  for (size_t i = 0; i < units.size(); ++i) {
    while (engine.QueuedFrames() > 8) std::this_thread::sleep_for(std::chrono::microseconds(200));
    engine.OnVideoDate(0, reinterpret_cast<const uint8_t*>(units[i].bytes.constData()),
                       static_cast<int>(units[i].bytes.size()), base + int64_t(i) * 40000, units[i].key,
                       static_cast<int32_t>(i));
  }
}

void BM_TileEngine(benchmark::State& state, const char* name) {
  const auto& units = Units(name);
  Counter counter;
  tile::DecodeEngine engine(std::make_shared<NoWaitClock>());
  tile::DecodeEngine::Sinks sinks;
  // The hand-off: the picture crosses to a consumer as the tile's queued call takes it.
  sinks.picture = [&](tile::TilePicture picture) {
    benchmark::DoNotOptimize(picture.bitmap.constData());
    std::lock_guard<std::mutex> g(counter.lock);
    ++counter.pictures;
    counter.cv.notify_all();
  };
  engine.SetSinks(sinks);
  for (auto _ : state) {
    engine.CodecInit(704, 576);
    {
      std::lock_guard<std::mutex> g(counter.lock);
      counter.pictures = 0;
    }
    const auto t0 = std::chrono::steady_clock::now();
    Feed(engine, units, 1'000'000);
    std::unique_lock<std::mutex> lock(counter.lock);
    counter.cv.wait(lock, [&] { return counter.pictures == units.size(); });
    Note(std::string("tile ") + name,
         std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count() / units.size());
  }
  engine.ReleaseThread();
  state.SetItemsProcessed(state.iterations() * units.size());
}

// One D1 picture as the decode thread hands it over.
tile::TilePicture D1Picture() {
  tile::TilePicture p;
  p.width = 704;
  p.height = 576;
  p.bitmap = QByteArray(tile::TilePicture::kHeaderBytes + 704 * 576 * 3, 0x40);
  media::BitmapHeader::Write(reinterpret_cast<uint8_t*>(p.bitmap.data()), p.width, p.height);
  return p;
}

void BM_ShowPicture(benchmark::State& state) {
  PictureView view;
  view.resize(704, 576);
  const tile::TilePicture picture = D1Picture();
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    view.setPicture(picture);
    Note("show", std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
}

// Painting a D1 picture into a tile of a 4 x 4 grid (done once per shown picture).
void BM_PaintPictureInTile(benchmark::State& state) {
  PictureView view;
  view.resize(346, 282);
  view.setPicture(D1Picture());
  QImage target(346, 282, QImage::Format_RGB32);
  for (auto _ : state) {
    view.render(&target);
    benchmark::DoNotOptimize(target.constBits());
  }
}

void BM_DecodeBitmapOnMainThread(benchmark::State& state) {
  const tile::TilePicture picture = D1Picture();
  const QByteArray bmp = picture.bitmap;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    QImage image;
    benchmark::DoNotOptimize(image.loadFromData(bmp, "BMP"));
    Note("load bitmap", std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
  }
}

void BM_ConvertOnly(benchmark::State& state, int w, int h) {
  const FlatYuv yuv(w, h, 100);
  tile::PictureConverter converter;
  converter.InitTables();
  for (auto _ : state) benchmark::DoNotOptimize(converter.Convert(yuv.picture).constData());
}

void BM_SixteenEnginesD1(benchmark::State& state) {
  const auto& units = Units("d1");
  for (auto _ : state) {
    std::vector<std::unique_ptr<tile::DecodeEngine>> engines;
    Counter counter;
    for (int i = 0; i < 16; ++i) {
      engines.push_back(std::make_unique<tile::DecodeEngine>());
      tile::DecodeEngine::Sinks sinks;
      sinks.picture = [&](tile::TilePicture) {
        std::lock_guard<std::mutex> g(counter.lock);
        ++counter.pictures;
        counter.cv.notify_all();
      };
      engines.back()->SetSinks(sinks);
      engines.back()->CodecInit(704, 576);
    }
    const double cpu0 = ProcessCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    // Frames arrive as from 16 devices at 25 fps; each engine paces them itself.
    const size_t frames = std::min<size_t>(units.size(), 25);
    for (size_t i = 0; i < frames; ++i) {
      std::this_thread::sleep_until(t0 + std::chrono::milliseconds(40 * i));
      for (auto& e : engines)
        e->OnVideoDate(0, reinterpret_cast<const uint8_t*>(units[i].bytes.constData()),
                       static_cast<int>(units[i].bytes.size()), 1'000'000 + int64_t(i) * 40000, units[i].key, 1);
    }
    std::unique_lock<std::mutex> lock(counter.lock);
    counter.cv.wait(lock, [&] { return counter.pictures == 16 * frames; });
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double cpuPerStream = (ProcessCpuSeconds() - cpu0) / 16 / wall;
    state.counters["cpu_per_stream"] = cpuPerStream;
    Note("16 engines cpu per stream", cpuPerStream);
  }
}

// The peer: 16 threads decoding the same frames alone at 25 fps.
void BM_SixteenDecodersAloneD1(benchmark::State& state) {
  const auto& units = Units("d1");
  const size_t frames = std::min<size_t>(units.size(), 25);
  const std::vector<Unit> part(units.begin(), units.begin() + frames);
  for (auto _ : state) {
    std::vector<std::unique_ptr<PlainDecoder>> decoders;
    for (int i = 0; i < 16; ++i) decoders.push_back(std::make_unique<PlainDecoder>());
    const double cpu0 = ProcessCpuSeconds();
    const auto t0 = std::chrono::steady_clock::now();
    std::vector<std::thread> threads;
    for (int i = 0; i < 16; ++i)
      threads.emplace_back([&, i] {
        PlainDecoder& decoder = *decoders[i];
        for (size_t f = 0; f < part.size(); ++f) {
          std::this_thread::sleep_until(t0 + std::chrono::milliseconds(40 * f));
          benchmark::DoNotOptimize(decoder.Decode(part[f]));
        }
      });
    for (auto& t : threads) t.join();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const double cpuPerStream = (ProcessCpuSeconds() - cpu0) / 16 / wall;
    state.counters["cpu_per_stream"] = cpuPerStream;
    Note("16 decoders cpu per stream", cpuPerStream);
  }
}

void Report() {
  auto& r = Results();
  const media::CVideoFormatConvert convert;
  std::printf("conversion path: %s\n", media::CVideoFormatConvert::PathName(convert.ActivePath()));
  for (const auto& [name, limit] : {std::pair{"d1", 1.3}, std::pair{"hd", 1.4}}) {
    const std::string tile = std::string("tile ") + name, alone = std::string("decode ") + name;
    if (r.count(tile) && r.count(alone))
      std::printf("%s: tile %.3f ms, decode alone %.3f ms per picture, ratio %.2f (target <= %.1f)\n", name,
                  r[tile] * 1e3, r[alone] * 1e3, r[tile] / r[alone], limit);
  }
  if (r.count("show") && r.count("load bitmap"))
    std::printf("show one D1 picture: %.4f ms (target < 0.1), ratio to loading the bitmap %.4f\n", r["show"] * 1e3,
                r["show"] / r["load bitmap"]);
  if (r.count("16 engines cpu per stream") && r.count("16 decoders cpu per stream"))
    std::printf("16 D1 engines at 25 fps: %.1f %% of a core per stream, ratio to 16 decoders alone %.2f\n",
                r["16 engines cpu per stream"] * 100,
                r["16 engines cpu per stream"] / r["16 decoders cpu per stream"]);
}

}  // namespace

BENCHMARK_CAPTURE(BM_DecodeAlone, d1, "d1")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TileEngine, d1, "d1")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_DecodeAlone, hd, "hd")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_TileEngine, hd, "hd")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(BM_ConvertOnly, d1, 704, 576)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ConvertOnly, hd, 1920, 1080)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShowPicture);
BENCHMARK(BM_DecodeBitmapOnMainThread);
BENCHMARK(BM_PaintPictureInTile)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SixteenEnginesD1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SixteenDecodersAloneD1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  QLoggingCategory::setFilterRules(QStringLiteral("cms.*.info=false\ncms.*.debug=false"));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  Report();
  return 0;
}
