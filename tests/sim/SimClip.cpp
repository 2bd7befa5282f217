/*
 * Produces H.264 clips for the simulated devices, by running ffmpeg or reading a file, and cuts
 * the byte stream into one frame per picture. Cutting first finds the start codes, then gathers
 * units until the next picture begins, so parameter sets travel with the picture that follows
 * them.
 */
#include "SimClip.h"

#include "SimSps.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <filesystem>
#include <system_error>

namespace sim {

namespace {
struct Nal {
  int start;  // first byte of the start code
  int header;  // first byte after it
};

QList<Nal> findNals(const QByteArray& s) {
  QList<Nal> nals;
  for (int i = 0; i + 3 <= s.size(); ++i) {
    if (s[i] == 0 && s[i + 1] == 0 && s[i + 2] == 1) {
      // A zero before the three-byte start code belongs to it, so it is not left at the end of the
      // previous unit.
      const int start = (i > 0 && s[i - 1] == 0) ? i - 1 : i;
      nals.append({start, i + 3});
      i += 2;
    }
  }
  return nals;
}
}  // namespace

SimClip SimClip::fromAnnexB(const QByteArray& stream) {
  SimClip clip;
  const QList<Nal> nals = findNals(stream);
  Frame current;
  bool hasPicture = false;
  for (int n = 0; n < nals.size(); ++n) {
    const int end = n + 1 < nals.size() ? nals[n + 1].start : static_cast<int>(stream.size());
    if (nals[n].header >= end) continue;
    const int type = static_cast<uint8_t>(stream[nals[n].header]) & 0x1F;
    const bool vcl = type == 1 || type == 5;
    // A slice opens with the number of its first macroblock, and the value 0 is coded as a single
    // 1 bit. A set top bit therefore marks the first slice of a picture.
    const bool firstSlice = vcl && nals[n].header + 1 < end && (static_cast<uint8_t>(stream[nals[n].header + 1]) & 0x80);
    // Further slices of the same picture stay in the frame; anything else closes it. SPS, PPS, IDR
    // slice, P slice gives two frames: the first three units, then the last.
    if (hasPicture && (!vcl || firstSlice)) {
      clip.m_frames.append(current);
      current = Frame();
      hasPicture = false;
    }
    current.bytes.append(stream.mid(nals[n].start, end - nals[n].start));
    if (type == 7 && clip.m_width == 0) {
      const SimSps::Size size = SimSps::pictureSize(stream.mid(nals[n].header, end - nals[n].header));
      clip.m_width = size.width;
      clip.m_height = size.height;
    }
    if (vcl) hasPicture = true;
    if (type == 5) current.key = true;
  }
  // Units left over without a picture are dropped.
  if (hasPicture) clip.m_frames.append(current);
  return clip;
}

// Searches forward and wraps around: with key frames at 0 and 25 of 50, starting from 26 gives 0.
// Without any key frame it returns i unchanged.
int SimClip::keyFrameFrom(int i) const {
  const auto n = static_cast<int>(m_frames.size());
  for (int k = 0; k < n; ++k) {
    if (m_frames[(i + k) % n].key) return (i + k) % n;
  }
  return i;
}

SimClip SimClip::load(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return fromAnnexB(file.readAll());
}

QString SimClip::generate(const QString& folder, int frames, int width, int height) {
  // A key frame every 25 frames and no B-frames. The explicit output format is needed because the
  // partial file's suffix does not name one.
  const QStringList args{"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                         QStringLiteral("testsrc2=size=%1x%2:rate=25").arg(width).arg(height), "-frames:v",
                         QString::number(frames), "-c:v", "libx264", "-preset", "ultrafast", "-g", "25", "-bf", "0",
                         "-pix_fmt", "yuv420p", "-f", "h264"};
  // Hashing the arguments gives each size and length its own file, so a changed command never
  // reuses an old clip.
  const QByteArray key = QCryptographicHash::hash(args.join(' ').toUtf8(), QCryptographicHash::Sha1).toHex().left(12);
  QDir().mkpath(folder);
  const QString path = QDir(folder).filePath(QStringLiteral("clip-%1.h264").arg(QString::fromLatin1(key)));
  if (QFileInfo(path).size() > 0) return path;
  // The process id keeps parallel writers out of each other's unfinished files.
  const QString partial = path + QStringLiteral(".part%1").arg(QCoreApplication::applicationPid());
  QProcess ffmpeg;
  ffmpeg.start(QStringLiteral("ffmpeg"), QStringList(args) << partial);
  if (!ffmpeg.waitForFinished(30000) || ffmpeg.exitCode() != 0) {
    QFile::remove(partial);
    return {};
  }
  // Test programs running side by side may make the same clip at once: the
  // finished file replaces the path in one step, so a reader sees a whole
  // clip, whichever process made it (removing first and then renaming left
  // a moment with no clip, and a rename onto another's clip failed).
  std::error_code failed;
  std::filesystem::rename(QFile::encodeName(partial).toStdString(), QFile::encodeName(path).toStdString(), failed);
  if (!failed) return path;
  QFile::remove(partial);
  // Even if the rename failed, another process may have put the same clip in place.
  return QFileInfo(path).size() > 0 ? path : QString();
}

}  // namespace sim
