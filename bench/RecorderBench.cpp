// What a recording costs the thread that takes the frames in (the main
// thread, where the session reports them): one tile records an HD stream,
// and each round hands in one loop of it through the recorder's intake, as
// the tile does, while the recorder's writer thread writes the clip. The
// peer does what a user's own recorder would do on the receiving thread:
// it appends the same frames' bytes to a file as they come. Printed per
// round (medians over the rounds): the intake's time on the taking thread,
// the time until the writer has the loop on disk, and both as ratios to the
// peer's time for the same frames.
#include "AccessUnits.h"
#include "device/CFrame.h"
#include "tile/FinishingWriters.h"
#include "tile/TileRecorder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using FramePtr = std::shared_ptr<const device::CFrame>;
constexpr int kRounds = 15;

// The stream's frames as the session makes them: once, shared from there on.
std::vector<FramePtr> LoadFrames() {
  QFile file(QStringLiteral(CMS_BENCH_FIXTURE_DIR "/hd.h264"));
  if (!file.open(QIODevice::ReadOnly)) return {};
  std::vector<FramePtr> frames;
  int64_t ts = 1'000'000;
  for (const AccessUnit& u : SplitAccessUnits(file.readAll()))
    frames.push_back(device::CFrame::init(reinterpret_cast<const uint8_t*>(u.bytes.constData()),
                                          static_cast<int>(u.bytes.size()), 0, u.key, ts += 40'000, 1, 0));
  return frames;
}

int64_t Micros(Clock::duration d) { return std::chrono::duration_cast<std::chrono::microseconds>(d).count(); }

int64_t Median(std::vector<int64_t> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

// The peer: the frames' bytes appended to a file as they come, flushed at the end.
int64_t AppendToFile(const std::vector<FramePtr>& frames, const QString& path) {
  std::FILE* out = std::fopen(QFile::encodeName(path).constData(), "wb");
  if (!out) return 0;
  const auto start = Clock::now();
  for (const FramePtr& f : frames) std::fwrite(f->m_pFrameBuffer(), 1, size_t(f->m_iFrameLength()), out);
  std::fflush(out);
  const int64_t took = Micros(Clock::now() - start);
  std::fclose(out);
  return took;
}

void BM_RecorderIntake(benchmark::State& state) {
  static const std::vector<FramePtr> frames = LoadFrames();
  if (frames.empty()) {
    state.SkipWithError("no benchmark stream");
    return;
  }
  QTemporaryDir dir(QDir::tempPath() + "/recorder-bench-XXXXXX");
  std::vector<int64_t> intake, written, peer;
  for (auto _ : state) {
    for (int round = 0; round < kRounds; ++round) {
      const QString clip = dir.filePath(QString::number(round) + ".mp4");
      tile::TileRecorder recorder;
      recorder.OpenClipAt(clip, 1920, 1080);
      recorder.WaitUntilWritten();  // the clip is open: its opening is no intake
      const auto start = Clock::now();
      for (const FramePtr& f : frames) recorder.OnFrame(f);
      intake.push_back(Micros(Clock::now() - start));
      recorder.WaitUntilWritten();
      written.push_back(Micros(Clock::now() - start));
      recorder.CloseMP4File();
      tile::FinishingWriters::WaitUntilFinished();
      QFile::remove(clip);
      const QString copy = dir.filePath(QString::number(round) + ".h264");
      peer.push_back(AppendToFile(frames, copy));
      QFile::remove(copy);
    }
  }
  const double peerUs = double(std::max<int64_t>(Median(peer), 1));
  state.counters["intake_us_median"] = double(Median(intake));
  state.counters["written_us_median"] = double(Median(written));
  state.counters["peer_us_median"] = double(Median(peer));
  std::printf("recording %zu HD frames: intake %lld us (%.2f of the peer), on disk after %lld us (%.2f); peer "
              "appending them to a file %lld us (medians of %zu)\n",
              frames.size(), static_cast<long long>(Median(intake)), double(Median(intake)) / peerUs,
              static_cast<long long>(Median(written)), double(Median(written)) / peerUs,
              static_cast<long long>(Median(peer)), peer.size());
}

}  // namespace

BENCHMARK(BM_RecorderIntake)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QLoggingCategory::setFilterRules(QStringLiteral("cms.*.info=false\ncms.*.debug=false"));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
