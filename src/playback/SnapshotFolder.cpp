/*
 * Joins a device UUID onto the capture path after checking it.
 */
#include "playback/SnapshotFolder.h"

#include "platform/Paths.h"
#include "playback/PicturesLog.h"
#include "tile/TilePaths.h"

namespace playback {

QString SnapshotFolder::Path(const QString& uuid) {
  // The check comes before the UUID becomes part of a path; callers must treat the empty result as
  // no folder.
  if (!uuid.isEmpty() && !tile::TilePaths::IsSafeDeviceUuid(uuid)) {
    qCWarning(lcPictures) << "no capture folder for a device UUID that is not decimal";
    return {};
  }
  const QString capture = platform::Paths::documentsDir() + QStringLiteral("/CAPTURE");
  return uuid.isEmpty() ? capture : capture + u'/' + uuid;
}

}  // namespace playback
