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
  // Writes the picture to path as TIFF, whatever the path's extension, in
  // one step: the old file stays until the new one is whole. False (with a
  // log line) when it cannot be written.
  static bool WriteTiff(const QImage& picture, const QString& path);
};

}  // namespace playback
