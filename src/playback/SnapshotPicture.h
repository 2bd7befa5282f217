#pragma once

#include <QImage>
#include <QSize>
#include <QString>

namespace playback {

// Reading and copying snapshot pictures. Snapshots are bitmaps whatever their
// names say, so a picture is read by its content, never by its extension.
class SnapshotPicture {
 public:
  // The picture in the file; null when no reader takes it (an empty or cut
  // file, text, a folder).
  static QImage Load(const QString& path);
  // The picture scaled to size, proportions not kept (null as above): only
  // this small copy is kept, not the whole picture.
  static QImage LoadScaled(const QString& path, const QSize& size);
  // The format a copy's name asks for: "png" for .png, "jpeg" for .jpg and
  // .jpeg, "tiff" for .tif and .tiff (in any case); empty for any other name.
  static QByteArray FormatForName(const QString& path);
  // Where a copy chosen under path goes: path itself when its extension names
  // a format, else path with ".tiff" added, so the name says what it holds.
  static QString CopyPath(const QString& path);
  // Writes the picture to path in the format its name asks for in one step:
  // the old file stays until the new one is whole. False (with a log line)
  // when it cannot be written or the name asks for no format.
  static bool WriteCopy(const QImage& picture, const QString& path);
};

}  // namespace playback
