// The live page with 1, 4 and 16 tiles of D1 at 25 fps, live from two
// simulated recorders (separate processes, eight channels each) over
// loopback, on the offscreen platform, for a stream of the encoder's fastest
// setting and for one as a camera sends it (main profile, CABAC, about
// 2 Mbit/s, noise). Measured beside libavcodec decoding the same streams
// alone, paced at 25 fps on one thread per stream, and beside the software
// player a user would run without a graphics card (the same paced decoders,
// each picture scaled by libswscale to the tile's shown size into a 32-bit
// image, point-sampled and bilinear), in the same run: the process's CPU per
// stream and second of video against the peers', and the time of a page
// switch away from 16 decoding tiles (stop, release, request). Every
// measurement spans one whole loop of the clip, so the tiles and the peers
// decode the same frames. Each repetition measures the tiles and right after
// them the peers, with the page switched away so that no tile decodes
// meanwhile; the ratios are medians of each repetition's own, so that a
// machine whose speed drifts over minutes moves both sides of a ratio alike.
#include "SimClip.h"
#include "devices/DeviceEditor.h"
#include "devices/DeviceHub.h"
#include "devices/DeviceItem.h"
#include "devices/DeviceList.h"
#include "devices/DeviceListFile.h"
#include "pages/HubDevicePanel.h"
#include "pages/HubPageShell.h"
#include "live/LiveView.h"
#include "live/VideoViewManager.h"
#include "platform/CredentialStore.h"
#include "platform/Paths.h"
#include "tile/DecodeEngine.h"
#include "tile/PictureView.h"
#include "tile/Player_UI.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <benchmark/benchmark.h>
#include "MedianReporter.h"
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kStreams = 16;
constexpr int kChannelsPerDevice = 8;
constexpr double kFramesPerSecond = 25;
constexpr int kClipFrames = 100;
constexpr int kFrameMs = 40;
// The simulators loop over the clip: one loop is what the peers decode.
constexpr int kMeasureMs = kClipFrames * kFrameMs;
// A smoke run (a tiny --benchmark_min_time) measures a second only, and the
// peers decode the clip's first second: its ratios are not figures.
constexpr int kSmokeMeasureMs = 1000;
int g_measureMs = kMeasureMs;

double ProcessCpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  auto seconds = [](const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; };
  return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The client's own way of running: the event loop, undisturbed, for a while.
void Spin(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

bool SpinUntil(const std::function<bool()>& done, int ms) {
  QElapsedTimer clock;
  clock.start();
  while (!done()) {
    if (clock.elapsed() > ms) return false;
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
  }
  return true;
}

class NoPanel : public HubDevicePanel {
 public:
  void RefreshServerListTable() override {}
  void ReloadData() override {}
};

class NoShell : public HubPageShell {
 public:
  void SetupOpenPage(DeviceItem*, int) override {}
  void ShowDeviceOnPage(DeviceItem*) override {}
  platform::Point LivePagePoint(const platform::Point& p) override { return p; }
  void ShowPageProgress() override {}
  void HidePageProgress() override {}
};

// Everything the live measurements share: two simulator processes, the
// hub connected to both, and the live page with 16 tiles of their channels.
struct Rig {
  QString clipPath;
  sim::SimClip clip;
  std::vector<std::unique_ptr<QProcess>> simulators;
  DeviceList list;
  DeviceListFile file;
  DeviceEditor editor{list, file};
  DeviceHub hub{list};
  NoPanel panel;
  NoShell shell;
  std::unique_ptr<LiveView> live;
  std::vector<DeviceItem*> devices;
  bool ready = false;

  int mode = 0;
  bool paused = false;
  bool Start(const QString& clip);
  // The page in the mode with a channel in each of its tiles, all decoding.
  bool ShowMode(int tiles);
  bool AllDecoding() const;
  // The page switched away, its tiles stopped, while the peers measure (the
  // main thread reads no socket then); and back, decoding again.
  void Pause();
  bool Resume();
  ~Rig();
};

int StartSimulator(std::vector<std::unique_ptr<QProcess>>& out, const QString& clip) {
  auto process = std::make_unique<QProcess>();
  process->start(QStringLiteral(CMS_SIMULATOR), {"--clip", clip, "--password", "secret"});
  if (!process->waitForReadyRead(10000)) return 0;
  const QString line = QString::fromLatin1(process->readLine());
  const auto match = QRegularExpression("http-port=(\\d+)").match(line);
  out.push_back(std::move(process));
  return match.hasMatch() ? match.captured(1).toInt() : 0;
}

bool Rig::Start(const QString& clipFile) {
  const QString home = QDir::tempPath() + "/cms-live-bench";
  platform::Paths::setRoot(home);
  platform::CredentialStore::setBackend(platform::CredentialStore::Backend::MemoryKeyring);
  clipPath = clipFile;
  clip = sim::SimClip::load(clipPath);
  if (clip.isEmpty()) return false;
  editor.setDelegate(&hub);
  hub.setDevicePanel(&panel);
  hub.setPageShell(&shell);
  live = std::make_unique<LiveView>(platform::Rect{0, 0, 1280, 800});
  live->setM_pParent(&hub);
  hub.setLivePage(live.get());
  live->show();
  for (int d = 0; d < kStreams / kChannelsPerDevice; ++d) {
    const int port = StartSimulator(simulators, clipPath);
    if (!port) return false;
    editor.OpenForAdd();
    DeviceItem* item =
        editor.SaveEditResponse({QString("Sim%1").arg(d), "127.0.0.1", QString::number(port), "admin", "secret"}).added;
    if (!item || !SpinUntil([&] { return item->m_bConnected(); }, 10000)) return false;
    devices.push_back(item);
  }
  ready = true;
  return ready;
}

bool Rig::ShowMode(int tiles) {
  if (!Resume()) return false;
  if (mode == tiles) return true;
  // Tiles kept busy across a mode change keep their channels; the new ones get theirs.
  live->BtnAction(tiles);
  mode = tiles;
  VideoViewManager* grid = live->visibleGrid();
  for (int place = 0; place < tiles; ++place) {
    Player_UI* tile = grid->player(place);
    if (tile && tile->GetPlayerChannel() != -1) continue;
    for (int p = 0; p < tiles; ++p) grid->grid().tile(p)->SetSeleted(p == place);
    hub.ServerListView_Delegate_PlayChannel(devices[place / kChannelsPerDevice], place % kChannelsPerDevice);
  }
  ready = SpinUntil([&] { return AllDecoding(); }, 20000);
  Spin(300);  // past the first pictures
  return ready;
}

void Rig::Pause() {
  if (paused) return;
  live->PageValueChange(1);
  paused = true;
  Spin(200);  // the stop requests go out
}

bool Rig::Resume() {
  if (!paused) return true;
  live->PageValueChange(0);
  paused = false;
  ready = SpinUntil([&] { return AllDecoding(); }, 20000);
  Spin(g_measureMs == kMeasureMs ? 1000 : 200);  // past the first pictures and the pacer's start
  return ready;
}

bool Rig::AllDecoding() const {
  VideoViewManager* grid = live->visibleGrid();
  for (int place = 0; place < mode; ++place) {
    Player_UI* tile = grid->player(place);
    if (!tile || !tile->engine().IsDecoding() || !tile->imageView()->hasPicture()) return false;
  }
  return true;
}

Rig::~Rig() {
  hub.setLivePage(nullptr);
  if (live) live->ReleaseAllResource();
  hub.DestroyAllConnect();
  for (auto& p : simulators) {
    p->kill();
    p->waitForFinished(3000);
  }
}

struct Fixture {
  const char* name;
  QString clip;
};

std::vector<Fixture>& Fixtures() {
  static std::vector<Fixture> fixtures;
  return fixtures;
}

// The tiles' shown size in device pixels, by mode, as the page made it.
std::map<int, QSize>& ShownSizes() {
  static std::map<int, QSize> sizes;
  return sizes;
}

// One rig at a time, for the fixture the benchmark asks for.
std::unique_ptr<Rig> g_rig;
std::string g_rigFixture;

Rig* RigFor(const Fixture& fixture) {
  if (g_rigFixture != fixture.name) {
    g_rig.reset();
    g_rigFixture = fixture.name;
    g_rig = std::make_unique<Rig>();
    if (!g_rig->Start(fixture.clip))
      std::printf("live rig for %s not ready: simulators or clip missing\n", fixture.name);
  }
  return g_rig.get();
}

// The process's CPU per stream and second while the page shows its tiles.
double TilesCpuMs(int tiles) {
  const double cpu0 = ProcessCpuSeconds();
  QElapsedTimer wall;
  wall.start();
  Spin(g_measureMs);
  const double seconds = wall.elapsed() / 1000.0;
  return (ProcessCpuSeconds() - cpu0) / (tiles * seconds) * 1000;
}

// What each peer does with a decoded picture: nothing (a decoder), or scale
// it into a 32-bit image of the shown size (a software player).
struct PeerWork {
  QSize shown;   // empty: decode only
  int swsFlags = 0;
};

// One stream of a software player: its scaler and image, made for the
// first picture and kept.
struct PlayerStream {
  SwsContext* scaler = nullptr;
  uint8_t* image = nullptr;
  ~PlayerStream() {
    sws_freeContext(scaler);
    av_free(image);
  }
  void Show(const AVFrame* picture, const PeerWork& work) {
    if (!scaler) {
      scaler = sws_getContext(picture->width, picture->height, AVPixelFormat(picture->format), work.shown.width(),
                              work.shown.height(), AV_PIX_FMT_RGB32, work.swsFlags, nullptr, nullptr, nullptr);
      image = static_cast<uint8_t*>(av_malloc(size_t(work.shown.width()) * work.shown.height() * 4));
    }
    uint8_t* planes[4] = {image, nullptr, nullptr, nullptr};
    int strides[4] = {work.shown.width() * 4, 0, 0, 0};
    if (scaler && image) sws_scale(scaler, picture->data, picture->linesize, 0, picture->height, planes, strides);
    benchmark::DoNotOptimize(image);
  }
};

// The clip's frames one loop of the measurement holds, padded for the decoder.
const std::vector<std::vector<uint8_t>>& Packets(const Fixture& fixture) {
  static std::map<std::string, std::vector<std::vector<uint8_t>>> byFixture;
  auto& packets = byFixture[fixture.name];
  if (!packets.empty()) return packets;
  const sim::SimClip clip = sim::SimClip::load(fixture.clip);
  const size_t frames = std::min<size_t>(clip.frames().size(), size_t(g_measureMs / kFrameMs));
  for (size_t f = 0; f < frames; ++f) {
    std::vector<uint8_t> bytes(clip.frames()[f].bytes.begin(), clip.frames()[f].bytes.end());
    bytes.resize(bytes.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    packets.push_back(std::move(bytes));
  }
  return packets;
}

// The peers: the same clip, all of it, decoded by libavcodec, one thread per
// stream, each frame due 40 ms after the one before; each picture given to
// the peer's work. The process's CPU per stream and second.
double PacedPeersCpuMs(const std::vector<std::vector<uint8_t>>& packets, int streams, const PeerWork& work) {
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
  std::vector<AVCodecContext*> contexts;
  for (int s = 0; s < streams; ++s) {
    AVCodecContext* context = avcodec_alloc_context3(codec);
    context->flags |= AV_CODEC_FLAG_LOW_DELAY;
    context->thread_count = 1;
    avcodec_open2(context, codec, nullptr);
    contexts.push_back(context);
  }
  const double cpu0 = ProcessCpuSeconds();
  const auto t0 = std::chrono::steady_clock::now();
  std::vector<std::thread> threads;
  for (int s = 0; s < streams; ++s)
    threads.emplace_back([&, s] {
      AVPacket* packet = av_packet_alloc();
      AVFrame* picture = av_frame_alloc();
      PlayerStream player;
      for (size_t f = 0; f < packets.size(); ++f) {
        std::this_thread::sleep_until(t0 + std::chrono::milliseconds(kFrameMs * f));
        packet->data = const_cast<uint8_t*>(packets[f].data());
        packet->size = int(packets[f].size() - AV_INPUT_BUFFER_PADDING_SIZE);
        if (avcodec_send_packet(contexts[s], packet) == 0)
          while (avcodec_receive_frame(contexts[s], picture) == 0) {
            benchmark::DoNotOptimize(picture->data[0]);
            if (!work.shown.isEmpty()) player.Show(picture, work);
          }
      }
      av_frame_free(&picture);
      av_packet_free(&packet);
    });
  for (auto& t : threads) t.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  for (AVCodecContext* context : contexts) avcodec_free_context(&context);
  return (ProcessCpuSeconds() - cpu0) / (streams * seconds) * 1000;
}

// Each repetition: the tiles, then the peers with the page switched away.
// Every figure and every ratio of the repetition is a counter; the reporter
// keeps their medians.
void LiveAndPeers(benchmark::State& state, Fixture fixture, int tiles) {
  Rig* rig = RigFor(fixture);
  const auto& packets = Packets(fixture);
  if (!rig->ready || !rig->ShowMode(tiles) || packets.empty()) {
    state.SkipWithError("the simulated recorders did not stream");
    return;
  }
  const QSize shown = rig->live->visibleGrid()->player(0)->imageView()->deviceSize();
  ShownSizes()[tiles] = shown;
  std::map<std::string, double> ms;
  for (auto _ : state) {
    if (!rig->Resume()) {
      state.SkipWithError("the tiles did not decode again");
      return;
    }
    ms["tiles"] = TilesCpuMs(tiles);
    rig->Pause();
    ms["paced_decoders"] = PacedPeersCpuMs(packets, tiles, {});
    ms["player_point"] = PacedPeersCpuMs(packets, tiles, {shown, SWS_POINT});
    ms["player_bilinear"] = PacedPeersCpuMs(packets, tiles, {shown, SWS_BILINEAR});
  }
  for (const auto& [name, value] : ms) state.counters[name] = value;
  const auto ratio = [&](const char* a, const char* b) { return ms[b] > 0 ? ms[a] / ms[b] : 0.0; };
  state.counters["tiles_vs_decoders"] = ratio("tiles", "paced_decoders");
  state.counters["tiles_vs_point"] = ratio("tiles", "player_point");
  state.counters["tiles_vs_bilinear"] = ratio("tiles", "player_bilinear");
  state.counters["decoding_vs_point"] = ratio("paced_decoders", "player_point");
}

std::vector<double> g_switchMs;  // every switch, the first (cold) one first

// Away from the page of 16 decoding tiles and back; only the way out is
// timed, then the tiles are let decode again.
void BM_PageSwitch16Tiles(benchmark::State& state) {
  Rig* rig = g_rig ? g_rig.get() : RigFor(Fixtures().front());
  if (!rig->ready || !rig->ShowMode(kStreams)) {
    state.SkipWithError("the simulated recorders did not stream");
    return;
  }
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    g_rig->live->PageValueChange(1);
    const double seconds = clock.nsecsElapsed() / 1e9;
    state.SetIterationTime(seconds);
    g_switchMs.push_back(seconds * 1000);
    g_rig->live->PageValueChange(0);
    SpinUntil([] { return g_rig->AllDecoding(); }, 10000);
  }
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

constexpr int kModes[] = {1, 4, 16};

void Report(const benchsupport::MedianReporter& r) {
  std::printf("code path: tiles (queue, pacing, libavcodec, 32-bit conversion at the shown size, screen) fed by "
              "the hub from 2 recorders over loopback; each ratio the median of the repetitions' own\n");
  for (const Fixture& f : Fixtures()) {
    for (int tiles : kModes) {
      const std::string name = "live/" + std::string(f.name) + "/" + std::to_string(tiles);
      const auto counter = [&](const char* c) { return r.Counter(name, c); };
      if (counter("tiles") <= 0) continue;
      const QSize shown = ShownSizes()[tiles];
      // Decoding alone against the software player: no tile can do better.
      std::printf("%s, %2d tiles shown at %dx%d: %.1f ms CPU per stream-second; %.2f x paced decoders (target %s); "
                  "%.2f x software player, point (target %s; decoding alone %.2f); %.2f x bilinear\n",
                  f.name, tiles, shown.width(), shown.height(), counter("tiles"), counter("tiles_vs_decoders"),
                  tiles == 16 ? "<= 1.15" : "-", counter("tiles_vs_point"), tiles == 16 ? "-" : "<= 0.6",
                  counter("decoding_vs_point"), counter("tiles_vs_bilinear"));
    }
  }
  if (g_measureMs != kMeasureMs) std::printf("smoke run: one second measured, not the whole clip\n");
  if (!g_switchMs.empty())
    std::printf("page switch from 16 decoding tiles: median %.1f ms of %zu switches (the first, cold one: %.1f ms)\n",
                Median(g_switchMs), g_switchMs.size(), g_switchMs.front());
}

}  // namespace

bool SmokeRun(int argc, char** argv) {
  const std::string flag = "--benchmark_min_time=";
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind(flag, 0) == 0 && std::atof(arg.c_str() + flag.size()) < 0.1) return true;
  }
  return false;
}

int main(int argc, char** argv) {
  if (SmokeRun(argc, argv)) g_measureMs = kSmokeMeasureMs;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const QString home = QDir::tempPath() + "/cms-live-bench";
  Fixtures() = {{"ultrafast", sim::SimClip::generate(home + "/clip", kClipFrames, 720, 576)},
                {"camera", QStringLiteral(CMS_LIVE_CAMERA_CLIP)}};
  for (const Fixture& f : Fixtures())
    for (int tiles : kModes)
      benchmark::RegisterBenchmark(("live/" + std::string(f.name) + "/" + std::to_string(tiles)).c_str(),
                                   LiveAndPeers, f, tiles)
          ->Unit(benchmark::kMillisecond)
          ->Iterations(1);
  benchmark::RegisterBenchmark("page_switch_16_tiles", BM_PageSwitch16Tiles)
      ->Unit(benchmark::kMillisecond)
      ->UseManualTime()
      ->Iterations(3);
  benchsupport::MedianReporter reporter;
  if (!benchsupport::RunRepeated(argc, argv, 5, reporter)) return 1;
  Report(reporter);
  g_rig.reset();
  return 0;
}
