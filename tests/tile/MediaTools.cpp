/*
 * Asks ffprobe, ffmpeg and media::Mp4Reader about a media file and turns their answers into plain
 * values. Questions about the video stream's frames, packets, size and length go through ProbeOf,
 * which keeps the latest RunProbe result in a static, so several of them about one unchanged file
 * cost one decode. The others start a process through Run or open a reader on each call. Calls
 * block until the tool ends, and failures come back as values such as -1 or an empty result.
 */
#include "MediaTools.h"

#include "media/Mp4Reader.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace mediatools {

namespace {

QByteArray Run(const QString& program, const QStringList& args) {
  QProcess p;
  p.start(program, args);
  // A timeout, a crash or a non-zero exit code gives an empty array, so partial output of a failed
  // run never reaches the callers' parsing.
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return {};
  return p.readAllStandardOutput();
}

// What one ffprobe run that decodes every frame of the video stream gives:
// the stream's size, frame count and length, each packet's flags and times,
// and what it warned of. Every question about one file is answered from one
// run, kept until the file changes.
struct Probe {
  bool ran = false;
  QString warnings;
  int frames = -1;
  QSize size;
  qint64 durationMs = -1;
  QList<QByteArray> packetFlags;
  QList<qint64> ptsMs;
  QList<qint64> dtsMs;
};

// A time ffprobe gives in seconds, in ms; false when it gave none.
bool Ms(const QJsonValue& seconds, qint64* ms) {
  // A missing JSON value reads as an empty string, fails to parse and leaves *ms untouched, which
  // is how durationMs keeps its -1. "0.04" becomes 40.
  bool ok = false;
  const double s = seconds.toString().toDouble(&ok);
  if (ok) *ms = qRound64(s * 1000);
  return ok;
}

// Runs its own process instead of using Run because it needs standard error too, where ffprobe
// writes its warnings.
Probe RunProbe(const QString& path) {
  Probe probe;
  QProcess p;
  p.start("ffprobe", {"-v", "warning", "-count_frames", "-select_streams", "v:0", "-show_entries",
                      "stream=width,height,nb_read_frames,duration:packet=flags,pts_time,dts_time", "-of", "json", path});
  if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return probe;
  probe.ran = true;
  probe.warnings = QString::fromUtf8(p.readAllStandardError()).trimmed();
  const QJsonObject root = QJsonDocument::fromJson(p.readAllStandardOutput()).object();
  const QJsonArray streams = root.value("streams").toArray();
  if (!streams.isEmpty()) {
    const QJsonObject stream = streams.first().toObject();
    bool ok = false;
    const int frames = stream.value("nb_read_frames").toString().toInt(&ok);
    // A failed toInt gives 0, so ok is what tells an unreadable count (-1) from a true 0.
    probe.frames = ok ? frames : -1;
    if (stream.contains("width") && stream.contains("height"))
      probe.size = QSize(stream.value("width").toInt(), stream.value("height").toInt());
    Ms(stream.value("duration"), &probe.durationMs);
  }
  for (const QJsonValue& value : root.value("packets").toArray()) {
    const QJsonObject packet = value.toObject();
    probe.packetFlags << packet.value("flags").toString().toLatin1();
    qint64 ms = 0;
    // A packet without a time adds nothing, so ptsMs and dtsMs can be shorter than packetFlags and
    // their indexes need not match.
    if (Ms(packet.value("pts_time"), &ms)) probe.ptsMs << ms;
    if (Ms(packet.value("dts_time"), &ms)) probe.dtsMs << ms;
  }
  return probe;
}

// The reference points into the static, so a later call that probes again changes what it shows;
// take what is needed before asking about another file.
const Probe& ProbeOf(const QString& path) {
  struct Kept {
    QString path;
    qint64 size = -1;
    QDateTime modified;
    Probe probe;
  };
  static Kept kept;
  const QFileInfo info(path);
  const qint64 size = info.exists() ? info.size() : -1;
  const QDateTime modified = info.lastModified();
  // Size and modification time together detect a rewritten file. A failed run is not reused: the
  // next question tries again.
  if (kept.path != path || kept.size != size || kept.modified != modified || !kept.probe.ran)
    kept = Kept{path, size, modified, RunProbe(path)};
  return kept.probe;
}

}  // namespace

int DecodedFrameCount(const QString& path) { return ProbeOf(path).frames; }

bool FirstPacketIsKey(const QString& path) {
  const Probe& probe = ProbeOf(path);
  return !probe.packetFlags.isEmpty() && probe.packetFlags.first().startsWith('K');
}

QSize ProbedSize(const QString& path) { return ProbeOf(path).size; }

QString ProbeWarnings(const QString& path) {
  const Probe& probe = ProbeOf(path);
  return probe.ran ? probe.warnings : QStringLiteral("ffprobe failed");
}

QList<qint64> PacketPresentationTimes(const QString& path) { return ProbeOf(path).ptsMs; }

QList<qint64> PacketDecodeTimes(const QString& path) { return ProbeOf(path).dtsMs; }

qint64 ProbedDurationMs(const QString& path) { return ProbeOf(path).durationMs; }

QString DecodedMd5(const QString& path, const QString& inputFormat) {
  QStringList args = {"-nostdin", "-v", "error"};
  // This -f must come before -i to apply to the input; the later one selects the md5 output.
  // Without it ffmpeg detects the format itself.
  if (!inputFormat.isEmpty()) args << "-f" << inputFormat;
  args << "-i" << path << "-pix_fmt" << "yuv420p" << "-f" << "md5" << "-";
  return QString::fromLatin1(Run("ffmpeg", args).trimmed());
}

int SampleCount(const QString& path) {
  media::Mp4Reader reader;
  if (reader.Open(QFile::encodeName(path).constData()) != 0) return -1;
  return static_cast<int>(reader.GetSampleCount(true));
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

QList<qint64> ShownPacketOffsets(const QString& rawStream) {
  const QByteArray out =
      Run("ffprobe", {"-v", "error", "-f", "h264", "-show_entries", "frame=pkt_pos", "-of", "csv", rawStream});
  QList<qint64> offsets;
  for (const QByteArray& line : out.split('\n')) {
    const QList<QByteArray> fields = line.trimmed().split(',');
    // A line such as "frame,1234" gives 1234; blank lines and other records are skipped.
    if (fields.size() >= 2 && fields[0] == "frame") offsets << fields[1].toLongLong();
  }
  return offsets;
}

qint64 CreationTime(const QString& path) {
  const QByteArray text = Run("ffprobe", {"-v", "error", "-show_entries", "format_tags=creation_time", "-of",
                                          "default=noprint_wrappers=1:nokey=1", path})
                              .trimmed();
  const QDateTime time = QDateTime::fromString(QString::fromLatin1(text), Qt::ISODateWithMs);
  // An empty text, from a missing tag or a failed run, is no valid time and gives -1. Fractions of
  // a second are dropped.
  return time.isValid() ? time.toSecsSinceEpoch() : -1;
}

}  // namespace mediatools
