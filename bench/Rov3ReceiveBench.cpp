// Throughput of the ROV3 receive path over at least 64 MB of synthetic media
// in reads of 202,400 bytes, beside memcpy of the same bytes in the same
// reads; prints the ratio of the two rates.
#include "SimPackets.h"
#include "device/ServerBaseProtocol.h"
#include "device/ServerROV3.h"

#include "MedianReporter.h"

#include <QCoreApplication>
#include <QLoggingCategory>
#include <benchmark/benchmark.h>

#include <cstring>
#include <iostream>
#include <vector>

namespace {

constexpr int kRead = 202400;
constexpr qsizetype kStreamBytes = 64 * 1024 * 1024;

class NoOpDelegate : public device::SERVER_BASE_PROTOCOL {
 public:
  int64_t frames = 0;
  void OnVideoFrame(const device::VideoFrame&) override { ++frames; }
  // The benchmark counts video frames only.
  void OnVideoFormat(const device::VideoFormat&) override {}
  void OnAudioFormat(const device::AudioFormat&) override {}
  void OnAudioBlock(const device::AudioBlock&) override {}
};

// Video of 16 channels at 8 Mbit/s-like sizes: mostly frames of 10 to 60 KB,
// a key frame of 200 KB now and then split into pieces, as devices send them.
const QByteArray& stream() {
  static const QByteArray bytes = [] {
    QByteArray s(8, '\0');
    s.append(QByteArray(56, '\0'));  // the greeting
    uint32_t index = 0;
    while (s.size() < kStreamBytes) {
      const bool key = index % 50 == 0;
      const int size = key ? 200000 : 10000 + static_cast<int>((index * 7919) % 50000);
      const QByteArray frame = sim::SimPackets::media(
          sim::SimPackets::frame(1, QByteArray(size, static_cast<char>(index)), index % 16, key, index, index));
      s += key ? sim::SimPackets::pieces(frame, 32 * 1024) : frame;
      ++index;
    }
    return s;
  }();
  return bytes;
}

void Rov3ReceivePath(benchmark::State& state) {
  const QByteArray& s = stream();
  int64_t frames = 0;
  for (auto _ : state) {
    device::ServerROV3 session;
    NoOpDelegate delegate;
    session.setDelegate(&delegate);
    for (qsizetype at = 0; at < s.size(); at += kRead) {
      const int n = static_cast<int>(std::min<qsizetype>(kRead, s.size() - at));
      session.SocketEngine_ReceiveData(reinterpret_cast<const uint8_t*>(s.constData()) + at, n);
    }
    frames += delegate.frames;
  }
  state.SetBytesProcessed(state.iterations() * s.size());
  state.counters["frames"] = static_cast<double>(frames) / static_cast<double>(state.iterations());
}

void MemcpySameReads(benchmark::State& state) {
  const QByteArray& s = stream();
  std::vector<char> target(2024000);
  for (auto _ : state) {
    size_t write = 0;
    for (qsizetype at = 0; at < s.size(); at += kRead) {
      const size_t n = static_cast<size_t>(std::min<qsizetype>(kRead, s.size() - at));
      if (write + n > target.size()) write = 0;
      std::memcpy(target.data() + write, s.constData() + at, n);
      write += n;
    }
    benchmark::DoNotOptimize(target.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * s.size());
}

BENCHMARK(Rov3ReceivePath)->Unit(benchmark::kMillisecond);
BENCHMARK(MemcpySameReads)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QLoggingCategory::setFilterRules(QStringLiteral("cms.*=false"));
  benchsupport::MedianReporter reporter;
  if (!benchsupport::RunRepeated(argc, argv, 5, reporter)) return 1;
  // Median rates of the repetitions.
  const double path = reporter.Counter("Rov3ReceivePath", "bytes_per_second");
  const double copy = reporter.Counter("MemcpySameReads", "bytes_per_second");
  if (path > 0 && copy > 0) {
    std::cout << "ROV3 receive path: " << path / 1e6 << " MB/s, memcpy: " << copy / 1e6
              << " MB/s, ratio " << path / copy << " of memcpy (1.0: as fast as copying the bytes)" << std::endl;
  }
  return 0;
}
