/*
 * Builds the paths of a tile's snapshots and clips, and makes folders as a separate step.
 * CapturePath and RecordPath check the UUID before it becomes part of a path and return an empty
 * string on refusal, for which EnsureFolder returns false. SnapshotPath and ClipPath only join
 * strings, so the folder passed in must already end in "/". The one shared state is the settable
 * clock.
 */
#include "tile/TilePaths.h"

#include "platform/Paths.h"
#include "platform/TimeFormat.h"
#include "tile/TileLog.h"

#include "media/DiskGate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <atomic>
#include <cerrno>
#include <ctime>
#include <sys/stat.h>

namespace tile {

namespace {

// Negative means no second is set, so 0 is still a valid stopped clock.
std::atomic<int64_t> g_setNow{-1};

}  // namespace

int64_t TilePaths::SecondsNow() {
  const int64_t set = g_setNow.load();
  return set >= 0 ? set : static_cast<int64_t>(std::time(nullptr));
}

void TilePaths::SetNow(int64_t secondsSince1970) { g_setNow = secondsSince1970 < 0 ? -1 : secondsSince1970; }

bool TilePaths::IsSafeDeviceUuid(const QString& uuid) {
  if (uuid.isEmpty() || uuid.size() > 64) return false;
  // Comparing with '0' to '9' also refuses dots, slashes and the non-ASCII digits that
  // QChar::isDigit would accept.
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
  const QString unmade = MakeFolder(folder);
  if (unmade.isEmpty()) return true;
  qCWarning(lcTile) << "the folder" << unmade << "cannot be made";
  return false;
}

QString TilePaths::MakeFolder(const QString& folder, int* error) {
  if (error) *error = 0;
  // An empty result means success, so an empty folder has to name some level as failed; *error
  // stays 0 here.
  if (folder.isEmpty()) return QStringLiteral("/");
  const QString clean = QDir::cleanPath(folder);
  if (QFileInfo(clean).isDir()) return {};
  // The missing levels, deepest first, up to the first that is there.
  QStringList missing;
  // With only /a there, /a/b/c gives the list /a/b, /a/b/c, so each parent is made before its
  // child.
  for (QString level = clean; !QFileInfo::exists(level);) {
    missing.prepend(level);
    const QString parent = QFileInfo(level).path();
    if (parent == level) break;
    level = parent;
  }
  if (missing.isEmpty()) {
    // Another writer made it since the first look (tiles of one channel
    // record into one folder), or something that is no folder stands there.
    if (QFileInfo(clean).isDir()) return {};
    if (error) *error = ENOTDIR;
    return clean;
  }
  for (const QString& level : missing) {
    media::DiskGate::Pass();
    if (::mkdir(QFile::encodeName(level).constData(), 0777) == 0) continue;
    const int failed = errno;
    if (failed == EEXIST && QFileInfo(level).isDir()) continue;  // made meanwhile
    if (error) *error = failed;
    // A plain file above the level is the level that cannot be made.
    const QString parent = QFileInfo(level).path();
    // If /a/f is a plain file, mkdir of /a/f/c fails with ENOTDIR and /a/f is returned.
    return failed == ENOTDIR && !QFileInfo(parent).isDir() ? parent : level;
  }
  return {};
}

QString TilePaths::TimeText(int64_t secondsSince1970) {
  const platform::DateComponents c = platform::TimeFormat::components(secondsSince1970);
  return QString::asprintf("%02d-%02d-%02d_%02d-%02d-%02d", c.year, c.month, c.day, c.hour, c.minute, c.second);
}

QString TilePaths::SnapshotPath(const QString& folder, int channel, int64_t secondsSince1970) {
  // Channels count from 0 but names from 1: channel 0 gives Cam1.
  return QStringLiteral("%1Cam%2_%3.png").arg(folder).arg(channel + 1).arg(TimeText(secondsSince1970));
}

QString TilePaths::ClipPath(const QString& folder, int64_t secondsSince1970) {
  return folder + QString::number(secondsSince1970) + QStringLiteral(".mp4");
}

}  // namespace tile
