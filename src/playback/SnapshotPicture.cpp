/*
 * Decodes snapshot files, whole or at a given size, and writes copies in the format a name asks
 * for. Both loads share one helper that checks the file before decoding. CopyPath and WriteCopy
 * both rely on FormatForName, so a non-empty path from CopyPath always names a format WriteCopy
 * accepts.
 */
#include "playback/SnapshotPicture.h"

#include "playback/PicturesLog.h"

#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QSaveFile>

namespace playback {

namespace {

// No snapshot the tile writes comes near this; larger files are not read.
constexpr qint64 kMaxPictureBytes = 128 * 1024 * 1024;

bool readable(const QString& path) {
  const QFileInfo info(path);
  // Both ends count: sizes from 1 to 134217728 bytes pass.
  return info.isFile() && info.size() > 0 && info.size() <= kMaxPictureBytes;
}

QImage read(const QString& path, const QSize& scaled) {
  if (!readable(path)) return {};
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  // Load passes an invalid size, which leaves the picture at full size.
  if (scaled.isValid()) reader.setScaledSize(scaled);
  QImage picture = reader.read();
  // Makes sure the caller gets exactly the size asked for, whatever size the reader returned.
  if (!picture.isNull() && scaled.isValid() && picture.size() != scaled)
    picture = picture.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return picture;
}

}  // namespace

QImage SnapshotPicture::Load(const QString& path) { return read(path, {}); }

QImage SnapshotPicture::LoadScaled(const QString& path, const QSize& size) { return read(path, size); }

QByteArray SnapshotPicture::FormatForName(const QString& path) {
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix == u"png") return "png";
  if (suffix == u"jpg" || suffix == u"jpeg") return "jpeg";
  if (suffix == u"tif" || suffix == u"tiff") return "tiff";
  return {};
}

QString SnapshotPicture::CopyPath(const QString& path) {
  if (path.isEmpty() || !FormatForName(path).isEmpty()) return path;
  return path + QStringLiteral(".tiff");
}

bool SnapshotPicture::WriteCopy(const QImage& picture, const QString& path) {
  const QByteArray format = FormatForName(path);
  // Tested before the file is opened, so a refused copy creates nothing on disk.
  if (picture.isNull() || format.isEmpty()) {
    qCWarning(lcPictures) << "no picture to copy, or a name that says no picture format";
    return false;
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    qCWarning(lcPictures) << "copy could not be created:" << file.errorString();
    return false;
  }
  QImageWriter writer(&file, format);
  if (!writer.write(picture)) {
    qCWarning(lcPictures) << "copy could not be written:" << writer.errorString();
    // Marks the save as failed, so the partial data cannot replace the file at path.
    file.cancelWriting();
    return false;
  }
  // Only here does the new file take the old one's place, and late write errors show up here too.
  if (!file.commit()) {
    qCWarning(lcPictures) << "copy could not be finished:" << file.errorString();
    return false;
  }
  return true;
}

}  // namespace playback
