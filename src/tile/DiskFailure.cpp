/*
 * Sorts the system error of a failed file operation into a kind of failure and keeps the path to
 * show for it; Text later fills the caller's string for that kind with the path and the system's
 * reason.
 */
#include "tile/DiskFailure.h"

#include "platform/TextFormat.h"
#include "ui/GlobalFunctions.h"

#include <QDir>
#include <cerrno>
#include <cstring>

namespace tile {

DiskFailure DiskFailure::FolderNotMade(const QString& folder, int error) {
  return {Kind::FolderNotMade, QDir::toNativeSeparators(QDir::cleanPath(folder)), error};
}

DiskFailure DiskFailure::Of(int error, const QString& folder, const QString& file) {
  switch (error) {
    case EACCES:
    case EPERM:
    case EROFS:
    case ENOTDIR:
    case ENOENT:  // the folder went away
      return {Kind::FolderNotWritable, QDir::toNativeSeparators(QDir::cleanPath(folder)), error};
    case ENOSPC:
    case EDQUOT:
      return {Kind::DiskFull, QDir::toNativeSeparators(QDir::cleanPath(folder)), error};
    default:
      // The folder may be fine here, so the file itself is named: EIO gives WriteFailed with the
      // file's path. An unknown error, 0, ends up here too.
      return {Kind::WriteFailed, QDir::toNativeSeparators(QDir::cleanPath(file)), error};
  }
}

QString DiskFailure::Reason() const {
  // The system's words come in the local 8-bit encoding; error 0 would read as success, so it
  // shows as "?".
  return error ? QString::fromLocal8Bit(std::strerror(error)) : QStringLiteral("?");
}

QString DiskFailure::Text(const char* folderNotMade, const char* folderNotWritable, const char* diskFull,
                          const char* writeFailed) const {
  const char* key = writeFailed;
  switch (kind) {
    case Kind::FolderNotMade: key = folderNotMade; break;
    case Kind::FolderNotWritable: key = folderNotWritable; break;
    case Kind::DiskFull: key = diskFull; break;
    case Kind::WriteFailed: break;
  }
  return platform::TextFormat::fill(GlobalFunctions::GetLocalString(key), {path, Reason()});
}

}  // namespace tile
