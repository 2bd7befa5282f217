#include "MediaTools.h"

#include "media/Mp4Reader.h"

#include <QFile>
#include <QProcess>

namespace mediatools {

namespace {

QByteArray Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
  return p.readAllStandardOutput();
}

}  // namespace

int DecodedFrameCount(const QString& path) {
  const QByteArray out = Run("ffprobe", {"-v", "error", "-count_frames", "-select_streams", "v:0", "-show_entries",
                                         "stream=nb_read_frames", "-of", "csv=p=0", path});
  bool ok = false;
  const int n = out.trimmed().toInt(&ok);
  return ok ? n : -1;
}

QString DecodedMd5(const QString& path, const QString& inputFormat) {
  QStringList args = {"-nostdin", "-v", "error"};
  if (!inputFormat.isEmpty()) args << "-f" << inputFormat;
  args << "-i" << path << "-pix_fmt" << "yuv420p" << "-f" << "md5" << "-";
  return QString::fromLatin1(Run("ffmpeg", args).trimmed());
}

int SampleCount(const QString& path) {
  media::Mp4Reader reader;
  if (reader.Open(QFile::encodeName(path).constData()) != 0) return -1;
  return static_cast<int>(reader.GetSampleCount(true));
}

bool FirstPacketIsKey(const QString& path) {
  const QByteArray out = Run("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries", "packet=flags",
                                         "-read_intervals", "%+#1", "-of", "csv=p=0", path});
  return out.startsWith('K');
}

QSize ProbedSize(const QString& path) {
  const QByteArray out = Run("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries", "stream=width,height",
                                         "-of", "csv=p=0", path});
  const QList<QByteArray> fields = out.trimmed().split(',');
  if (fields.size() != 2) return {};
  return {fields[0].toInt(), fields[1].toInt()};
}

QSize TrackHeaderSize(const QString& path) {
  media::Mp4Reader reader;
  if (reader.Open(QFile::encodeName(path).constData()) != 0) return {};
  return {int(reader.GetVideoWidth()), int(reader.GetVideoHeight())};
}

QSize SampleEntrySize(const QString& path) {
  media::Mp4Reader reader;
  if (reader.Open(QFile::encodeName(path).constData()) != 0 || !reader.Root()) return {};
  return {int(reader.Root()->GetIntegerProperty("moov.trak.mdia.minf.stbl.stsd.avc1.width")),
          int(reader.Root()->GetIntegerProperty("moov.trak.mdia.minf.stbl.stsd.avc1.height"))};
}

QString ProbeWarnings(const QString& path) {
  QProcess p;
  p.start("ffprobe", {"-v", "warning", "-count_frames", "-select_streams", "v:0", "-show_entries",
                      "stream=nb_read_frames", "-of", "csv=p=0", path});
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return QStringLiteral("ffprobe failed");
  return QString::fromUtf8(p.readAllStandardError()).trimmed();
}

namespace {

QList<qint64> PacketTimes(const QString& path, const QString& entry) {
  const QByteArray out = Run("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries", "packet=" + entry,
                                         "-of", "csv=p=0", path});
  QList<qint64> times;
  for (const QByteArray& line : out.split('\n')) {
    bool ok = false;
    const double seconds = line.trimmed().toDouble(&ok);
    if (ok) times << qRound64(seconds * 1000);
  }
  return times;
}

}  // namespace

QList<qint64> PacketPresentationTimes(const QString& path) { return PacketTimes(path, "pts_time"); }

QList<qint64> PacketDecodeTimes(const QString& path) { return PacketTimes(path, "dts_time"); }

qint64 ProbedDurationMs(const QString& path) {
  const QByteArray out = Run("ffprobe", {"-v", "error", "-select_streams", "v:0", "-show_entries", "stream=duration",
                                         "-of", "csv=p=0", path});
  bool ok = false;
  const double seconds = out.trimmed().toDouble(&ok);
  return ok ? qRound64(seconds * 1000) : -1;
}

QList<qint64> ShownPacketOffsets(const QString& rawStream) {
  const QByteArray out =
      Run("ffprobe", {"-v", "error", "-f", "h264", "-show_entries", "frame=pkt_pos", "-of", "csv", rawStream});
  QList<qint64> offsets;
  for (const QByteArray& line : out.split('\n')) {
    const QList<QByteArray> fields = line.trimmed().split(',');
    if (fields.size() >= 2 && fields[0] == "frame") offsets << fields[1].toLongLong();
  }
  return offsets;
}

}  // namespace mediatools
