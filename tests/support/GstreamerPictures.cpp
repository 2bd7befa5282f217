/*
 * Decodes a clip with the GStreamer command-line tools, so that a test can compare the pictures it
 * yields. Missing() tells whether the tools and elements are installed and returns an empty string
 * when they are; Present() relies on them and returns the raw pictures, their count and an error
 * text.
 */
#include "GstreamerPictures.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

namespace gstreamer {

namespace {

constexpr int kRunLimitMs = 60000;
// The elements of the pipeline in Present(); one added there belongs here too.
const QStringList kElements = {"filesrc", "qtdemux", "h264parse", "avdec_h264", "videoconvert", "filesink"};

bool Exists(const QString& element) {
  QProcess p;
  p.start("gst-inspect-1.0", {"--exists", element});
  return p.waitForFinished(kRunLimitMs) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

}  // namespace

QString Missing() {
  // Checked first, since without gst-inspect-1.0 every element would be reported as missing.
  for (const char* tool : {"gst-launch-1.0", "gst-inspect-1.0"})
    if (QStandardPaths::findExecutable(tool).isEmpty()) return QString("%1 is missing").arg(tool);
  QStringList missing;
  for (const QString& element : kElements)
    if (!Exists(element)) missing << element;
  return missing.isEmpty() ? QString() : "GStreamer elements missing: " + missing.join(' ');
}

Presented Present(const QString& clip, int width, int height) {
  Presented out;
  QTemporaryDir dir;
  const QString raw = dir.path() + "/pictures.yuv";
  // videoconvert does not scale, so a clip of another size fails here.
  const QString caps = QString("video/x-raw,format=I420,width=%1,height=%2").arg(width).arg(height);
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start("gst-launch-1.0", {"-q", "filesrc", "location=" + clip, "!", "qtdemux", "!", "h264parse", "!", "avdec_h264",
                             "!", "videoconvert", "!", caps, "!", "filesink", "location=" + raw});
  if (!p.waitForFinished(kRunLimitMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    out.error = "gst-launch-1.0 failed: " + QString::fromUtf8(p.readAll()).trimmed();
    return out;
  }
  QFile file(raw);
  if (!file.open(QIODevice::ReadOnly)) {
    out.error = "GStreamer presented nothing";
    return out;
  }
  out.yuv = file.readAll();
  // I420 takes 1.5 bytes a pixel: 160x96 gives 23,040. An empty file yields zero pictures and no
  // error, so callers must check the count too.
  const qsizetype picture = qsizetype(width) * height * 3 / 2;
  out.pictures = picture > 0 ? int(out.yuv.size() / picture) : 0;
  if (picture <= 0 || out.yuv.size() % picture != 0) out.error = "a part of a picture was handed on";
  return out;
}

}  // namespace gstreamer
