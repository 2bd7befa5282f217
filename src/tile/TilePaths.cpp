#include "tile/TilePaths.h"

#include "platform/Paths.h"
#include "platform/TimeFormat.h"
#include "tile/TileLog.h"

#include <QDir>
#include <QFileInfo>

namespace tile {

namespace {

constexpr int kMaxNameTries = 3600;

// Makes base/name if it is missing; false with the log line otherwise.
bool MakeLevel(const QString& path, const char* failure) {
  if (QFileInfo(path).isDir() || QDir().mkdir(path)) return true;
  qCWarning(lcTile) << failure;
  return false;
}

}  // namespace

bool TilePaths::IsSafeDeviceUuid(const QString& uuid) {
  if (uuid.isEmpty() || uuid.size() > 64) return false;
  for (const QChar c : uuid)
    if (c < u'0' || c > u'9') return false;
  return true;
}

QString TilePaths::CreateCapturePath(const QString& uuid) {
  if (!IsSafeDeviceUuid(uuid)) {
    qCWarning(lcTile) << "no snapshot folder for a device UUID that is not decimal";
    return {};
  }
  const QString capture = platform::Paths::documentsDir() + "/CAPTURE";
  if (!QDir().mkpath(platform::Paths::documentsDir())) return {};
  if (!MakeLevel(capture, "Create capture directory failed")) return {};
  if (!MakeLevel(capture + "/" + uuid, "Create capture mac directory failed")) return {};
  return capture + "/" + uuid + "/";
}

QString TilePaths::CreateRecordPath(const QString& uuid, int channel) {
  if (!IsSafeDeviceUuid(uuid) || channel < 0) {
    qCWarning(lcTile) << "no record folder for this device UUID or channel";
    return {};
  }
  const QString record = platform::Paths::documentsDir() + "/RECORD";
  const QString device = record + "/" + uuid;
  const QString folder = device + "/" + QString::number(channel);
  if (!QDir().mkpath(platform::Paths::documentsDir())) return {};
  if (!MakeLevel(record, "Create record directory failed")) return {};
  if (!MakeLevel(device, "Create mac directory failed")) return {};
  if (!MakeLevel(folder, "Create channel directory failed")) return {};
  return folder + "/";
}

bool TilePaths::EnsureFolder(const QString& folder) { return !folder.isEmpty() && QDir().mkpath(folder); }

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

QString TilePaths::NextFreeClipPath(const QString& folder, int64_t secondsSince1970) {
  for (int i = 0; i < kMaxNameTries; ++i) {
    const QString path = ClipPath(folder, secondsSince1970 + i);
    if (!QFileInfo::exists(path)) return path;
  }
  return {};
}

}  // namespace tile
