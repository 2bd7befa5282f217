// The live page with 16 tiles of D1 at 25 fps, live from two simulated
// recorders (separate processes, eight channels each) over loopback, on the
// offscreen platform. Measured beside libavcodec decoding the same 16
// streams alone in the same run: the client's CPU per stream and second of
// video against the decoder's (target at most 1.3 times), and the time of a
// page switch away from 16 decoding tiles (stop, release, request).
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
#include <sys/resource.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kStreams = 16;
constexpr int kChannelsPerDevice = 8;
constexpr double kFramesPerSecond = 25;
constexpr int kClipFrames = 100;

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

  bool Start();
  bool AllDecoding() const;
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

bool Rig::Start() {
  const QString home = QDir::tempPath() + "/cms-live-bench";
  platform::Paths::setRoot(home);
  platform::CredentialStore::setBackend(platform::CredentialStore::Backend::MemoryKeyring);
  clipPath = sim::SimClip::generate(home + "/clip", kClipFrames, 720, 576);
  clip = sim::SimClip::load(clipPath);
  if (clip.isEmpty()) return false;
  editor.setDelegate(&hub);
  hub.setDevicePanel(&panel);
  hub.setPageShell(&shell);
  live = std::make_unique<LiveView>(platform::Rect{0, 0, 1280, 800});
  live->setM_pParent(&hub);
  hub.setLivePage(live.get());
  live->show();
  live->BtnAction(16);
  for (int d = 0; d < kStreams / kChannelsPerDevice; ++d) {
    const int port = StartSimulator(simulators, clipPath);
    if (!port) return false;
    editor.OpenForAdd();
    DeviceItem* item =
        editor.SaveEditResponse({QString("Sim%1").arg(d), "127.0.0.1", QString::number(port), "admin", "secret"}).added;
    if (!item || !SpinUntil([&] { return item->m_bConnected(); }, 10000)) return false;
    devices.push_back(item);
  }
  VideoViewManager* grid = live->visibleGrid();
  for (int place = 0; place < kStreams; ++place) {
    for (int p = 0; p < kStreams; ++p) grid->grid().tile(p)->SetSeleted(p == place);
    hub.ServerListView_Delegate_PlayChannel(devices[place / kChannelsPerDevice], place % kChannelsPerDevice);
  }
  ready = SpinUntil([&] { return AllDecoding(); }, 20000);
  return ready;
}

bool Rig::AllDecoding() const {
  VideoViewManager* grid = live->visibleGrid();
  for (int place = 0; place < kStreams; ++place) {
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

Rig* g_rig = nullptr;
double g_liveCpuPerStreamSecond = 0;
double g_decoderCpuPerStreamSecond = 0;
double g_switchMs = 0;

void BM_Live16Tiles(benchmark::State& state) {
  if (!g_rig || !g_rig->ready) {
    state.SkipWithError("the simulated recorders did not stream");
    return;
  }
  for (auto _ : state) {
    const double cpu0 = ProcessCpuSeconds();
    QElapsedTimer wall;
    wall.start();
    Spin(2000);
    const double seconds = wall.elapsed() / 1000.0;
    g_liveCpuPerStreamSecond = (ProcessCpuSeconds() - cpu0) / (kStreams * seconds);
  }
  state.counters["cpu_ms_per_stream_second"] = g_liveCpuPerStreamSecond * 1000;
}

void BM_Libavcodec16Streams(benchmark::State& state) {
  if (!g_rig || g_rig->clip.isEmpty()) {
    state.SkipWithError("no clip");
    return;
  }
  const auto& frames = g_rig->clip.frames();
  std::vector<std::vector<uint8_t>> packets;
  for (const auto& f : frames) {
    std::vector<uint8_t> bytes(f.bytes.begin(), f.bytes.end());
    bytes.resize(bytes.size() + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    packets.push_back(std::move(bytes));
  }
  const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_H264);
  AVPacket* packet = av_packet_alloc();
  AVFrame* picture = av_frame_alloc();
  for (auto _ : state) {
    const double cpu0 = ProcessCpuSeconds();
    for (int s = 0; s < kStreams; ++s) {
      AVCodecContext* context = avcodec_alloc_context3(codec);
      context->flags |= AV_CODEC_FLAG_LOW_DELAY;
      context->thread_count = 1;
      avcodec_open2(context, codec, nullptr);
      for (auto& bytes : packets) {
        packet->data = bytes.data();
        packet->size = int(bytes.size() - AV_INPUT_BUFFER_PADDING_SIZE);
        if (avcodec_send_packet(context, packet) == 0)
          while (avcodec_receive_frame(context, picture) == 0) benchmark::DoNotOptimize(picture->data[0]);
      }
      avcodec_free_context(&context);
    }
    const double videoSeconds = double(packets.size()) / kFramesPerSecond;
    g_decoderCpuPerStreamSecond = (ProcessCpuSeconds() - cpu0) / (kStreams * videoSeconds);
  }
  av_frame_free(&picture);
  av_packet_free(&packet);
  state.counters["cpu_ms_per_stream_second"] = g_decoderCpuPerStreamSecond * 1000;
}

// Away from the page of 16 decoding tiles and back; only the way out is
// timed, then the tiles are let decode again.
void BM_PageSwitch16Tiles(benchmark::State& state) {
  if (!g_rig || !g_rig->ready) {
    state.SkipWithError("the simulated recorders did not stream");
    return;
  }
  for (auto _ : state) {
    QElapsedTimer clock;
    clock.start();
    g_rig->live->PageValueChange(1);
    const double seconds = clock.nsecsElapsed() / 1e9;
    state.SetIterationTime(seconds);
    g_switchMs = seconds * 1000;
    g_rig->live->PageValueChange(0);
    SpinUntil([] { return g_rig->AllDecoding(); }, 10000);
  }
  state.counters["switch_ms"] = g_switchMs;
}

}  // namespace

BENCHMARK(BM_Live16Tiles)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_Libavcodec16Streams)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PageSwitch16Tiles)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(3);

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  Rig rig;
  if (!rig.Start()) std::printf("live rig not ready: simulators, clip or decoding missing\n");
  g_rig = &rig;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("code path: 16 tiles (queue, pacing, libavcodec, RGB, screen) fed by the hub from 2 recorders over loopback\n");
  if (g_decoderCpuPerStreamSecond > 0)
    std::printf("live tiles: %.2f x libavcodec alone per stream (target <= 1.3)\n",
                g_liveCpuPerStreamSecond / g_decoderCpuPerStreamSecond);
  std::printf("page switch from 16 decoding tiles: %.1f ms\n", g_switchMs);
  g_rig = nullptr;
  return 0;
}
