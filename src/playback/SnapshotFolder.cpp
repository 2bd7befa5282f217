#include "playback/SnapshotFolder.h"

#include "platform/Paths.h"
#include "playback/PicturesLog.h"
#include "tile/TilePaths.h"

#include <QDir>
#include <QFileInfo>

namespace playback {

namespace {

bool makeFolder(const QString& path, const char* failure) {
  if (QFileInfo(path).isDir() || QDir().mkpath(path)) return true;
  qCWarning(lcPictures) << failure;
  return false;
}

}  // namespace

QString SnapshotFolder::Path(const QString& uuid) {
  if (!uuid.isEmpty() && !tile::TilePaths::IsSafeDeviceUuid(uuid)) {
    qCWarning(lcPictures) << "no capture folder for a device UUID that is not decimal";
    return {};
  }
  const QString capture = platform::Paths::documentsDir() + QStringLiteral("/CAPTURE");
  return uuid.isEmpty() ? capture : capture + u'/' + uuid;
}

QString SnapshotFolder::Prepare(const QString& uuid) {
  const QString folder = Path(uuid);
  if (folder.isEmpty()) return {};
  const QString capture = platform::Paths::documentsDir() + QStringLiteral("/CAPTURE");
  if (!makeFolder(capture, "Create capture directory failed")) return {};
  if (folder != capture && !makeFolder(folder, "Create capture mac directory failed")) return {};
  return folder;
}

}  // namespace playback
