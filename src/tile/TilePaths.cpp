#include "tile/TilePaths.h"

#include "platform/Paths.h"
#include "platform/TimeFormat.h"
#include "tile/TileLog.h"

#include <QDir>
#include <QFileInfo>

namespace tile {

namespace {

constexpr int kMaxNameTries = 3600;

}  // namespace

bool TilePaths::IsSafeDeviceUuid(const QString& uuid) {
  if (uuid.isEmpty() || uuid.size() > 64) return false;
  for (const QChar c : uuid)
    if (c < u'0' || c > u'9') return false;
  return true;
}

QString TilePaths::CapturePath(const QString& uuid) {
  if (!IsSafeDeviceUuid(uuid)) {
    qCWarning(lcTile) << "no snapshot folder for a device UUID that is not decimal";
    return {};
  }
  return platform::Paths::documentsDir() + "/CAPTURE/" + uuid + "/";
}

QString TilePaths::RecordPath(const QString& uuid, int channel) {
  if (!IsSafeDeviceUuid(uuid) || channel < 0) {
    qCWarning(lcTile) << "no record folder for this device UUID or channel";
    return {};
  }
  return platform::Paths::documentsDir() + "/RECORD/" + uuid + "/" + QString::number(channel) + "/";
}

bool TilePaths::EnsureFolder(const QString& folder) {
  if (folder.isEmpty()) return false;
  if (QFileInfo(folder).isDir() || QDir().mkpath(folder)) return true;
  qCWarning(lcTile) << "the folder" << folder << "cannot be made";
  return false;
}

QString TilePaths::TimeText(int64_t secondsSince1970) {
  const platform::DateComponents c = platform::TimeFormat::components(secondsSince1970);
  return QString::asprintf("%02d-%02d-%02d_%02d-%02d-%02d", c.year, c.month, c.day, c.hour, c.minute, c.second);
}

QString TilePaths::SnapshotPath(const QString& folder, int channel, int64_t secondsSince1970) {
  return QStringLiteral("%1Cam%2_%3.png").arg(folder).arg(channel + 1).arg(TimeText(secondsSince1970));
}

QString TilePaths::ClipPath(const QString& folder, int64_t secondsSince1970) {
  return folder + QString::number(secondsSince1970) + QStringLiteral(".mp4");
}

int64_t TilePaths::NextFreeClipSecond(const QString& folder, int64_t secondsSince1970) {
  for (int i = 0; i < kMaxNameTries; ++i)
    if (!QFileInfo::exists(ClipPath(folder, secondsSince1970 + i))) return secondsSince1970 + i;
  return -1;
}

}  // namespace tile
