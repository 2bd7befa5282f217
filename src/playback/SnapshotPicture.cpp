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
  return info.isFile() && info.size() > 0 && info.size() <= kMaxPictureBytes;
}

QImage read(const QString& path, const QSize& scaled) {
  if (!readable(path)) return {};
  QImageReader reader(path);
  reader.setDecideFormatFromContent(true);
  if (scaled.isValid()) reader.setScaledSize(scaled);
  QImage picture = reader.read();
  if (!picture.isNull() && scaled.isValid() && picture.size() != scaled)
    picture = picture.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  return picture;
}

}  // namespace

QImage SnapshotPicture::Load(const QString& path) { return read(path, {}); }

QImage SnapshotPicture::LoadScaled(const QString& path, const QSize& size) { return read(path, size); }

bool SnapshotPicture::WriteTiff(const QImage& picture, const QString& path) {
  if (picture.isNull() || path.isEmpty()) {
    qCWarning(lcPictures) << "no picture to copy";
    return false;
  }
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly)) {
    qCWarning(lcPictures) << "copy could not be created:" << file.errorString();
    return false;
  }
  QImageWriter writer(&file, "tiff");
  if (!writer.write(picture)) {
    qCWarning(lcPictures) << "copy could not be written:" << writer.errorString();
    file.cancelWriting();
    return false;
  }
  if (!file.commit()) {
    qCWarning(lcPictures) << "copy could not be finished:" << file.errorString();
    return false;
  }
  return true;
}

}  // namespace playback
