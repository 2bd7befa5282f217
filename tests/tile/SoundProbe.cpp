/*
 * Asks pactl which playback stream belongs to this process, captures it with parec and measures a
 * tone in the samples. The index from StreamOnNullSink goes to Record, and Record's bytes go to
 * ToneShare; no state is kept between calls. ToneShare's window length and frequency arithmetic
 * rest on the rate and sample format Record asks parec for, so these must change together.
 */
#include "SoundProbe.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

#include <cmath>

namespace soundtest {

QString SoundProbe::Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  // A timeout gives an empty string, which the caller parses as no sink or no stream.
  if (!p.waitForFinished(5000)) return {};
  return QString::fromUtf8(p.readAllStandardOutput());
}

std::optional<int> SoundProbe::StreamOnNullSink() {
  std::optional<int> sink;
  for (const QString& line : Run("pactl", {"list", "short", "sinks"}).split('\n')) {
    const QStringList f = line.split('\t');
    // The size check skips the empty piece after the last newline.
    if (f.size() > 1 && f[1] == QLatin1String(kNullSink)) sink = f[0].toInt();
  }
  if (!sink) return std::nullopt;
  // Blocks of "Sink Input #N" with their sink and the player's process id.
  const QString pid = QString::number(QCoreApplication::applicationPid());
  std::optional<int> found;
  // The split removes the marker, so a block starts with its index; text before the first marker
  // has no number there and is skipped.
  const QStringList blocks = Run("pactl", {"list", "sink-inputs"}).split(QRegularExpression("(^|\n)Sink Input #"));
  for (const QString& block : blocks) {
    bool ok = false;
    const int index = block.section('\n', 0, 0).trimmed().toInt(&ok);
    if (!ok) continue;
    const auto sinkLine = QRegularExpression("\n\\s*Sink: (\\d+)").match(block);
    const auto pidLine = QRegularExpression("application\\.process\\.id = \"(\\d+)\"").match(block);
    if (!sinkLine.hasMatch() || sinkLine.captured(1).toInt() != *sink) continue;
    if (!pidLine.hasMatch() || pidLine.captured(1) != pid) continue;
    if (!found || index > *found) found = index;
  }
  return found;
}

QByteArray SoundProbe::Record(int stream, int ms) {
  QProcess parec;
  parec.start("parec", {QStringLiteral("--monitor-stream=%1").arg(stream), "--raw", "--format=s16le", "--rate=8000",
                        "--channels=1", "--latency-msec=20"});
  if (!parec.waitForStarted(5000)) return {};
  QByteArray recorded;
  // 8000 samples of 2 bytes a second make 16 bytes per ms, so 1000 ms needs 16000 bytes.
  const qsizetype wanted = qsizetype{16} * ms;
  // The caller judges what came, also when less than wanted did.
  (void)QTest::qWaitFor(
      [&] {
        recorded += parec.readAllStandardOutput();
        return recorded.size() >= wanted || parec.state() == QProcess::NotRunning;
      },
      ms + 5000);
  parec.terminate();
  if (!parec.waitForFinished(2000)) parec.kill();
  parec.waitForFinished(2000);
  return recorded;
}

double SoundProbe::ToneShare(const QByteArray& s16, double hertz, int* loudWindows) {
  constexpr int kWindow = 160;
  constexpr double kLoud = 500.0;  // root mean square of a window with sound
  const auto* x = reinterpret_cast<const int16_t*>(s16.constData());
  const int samples = static_cast<int>(s16.size() / 2);
  int loud = 0, tone = 0;
  const double coeff = 2.0 * std::cos(2.0 * M_PI * hertz / 8000.0);
  // An incomplete last window is left out: 8000 samples give 50 windows, 8100 also 50.
  for (int at = 0; at + kWindow <= samples; at += kWindow) {
    double energy = 0, s1 = 0, s2 = 0;
    for (int i = 0; i < kWindow; ++i) {
      const double v = x[at + i];
      energy += v * v;
      const double s0 = v + coeff * s1 - s2;
      s2 = s1;
      s1 = s0;
    }
    if (std::sqrt(energy / kWindow) < kLoud) continue;
    ++loud;
    // Goertzel power against the power of a pure tone of the same energy.
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    // A sine of amplitude A at hertz has energy kWindow * A * A / 2 and power (kWindow * A / 2)
    // squared, so its ratio is about 1.
    if (power / (energy * kWindow / 2.0) > 0.6) ++tone;
  }
  if (loudWindows) *loudWindows = loud;
  return loud ? static_cast<double>(tone) / loud : 0.0;
}

}  // namespace soundtest
