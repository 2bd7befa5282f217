#pragma once

#include <QString>
#include <cstdint>

namespace tile {

// The tile's folders and file names under the documents folder:
// CAPTURE/<device UUID>/Cam<channel + 1>_<local time>.png and
// RECORD/<device UUID>/<channel>/<seconds since 1970>.mp4.
// Only a device UUID of decimal digits makes a folder: the device list can
// be edited by hand, and the UUID becomes part of a path.
class TilePaths {
 public:
  static bool IsSafeDeviceUuid(const QString& uuid);
  // Makes the folders level by level; the folder ending in "/", or empty
  // (with one log line) when it cannot be made or the UUID is refused.
  static QString CreateCapturePath(const QString& uuid);
  static QString CreateRecordPath(const QString& uuid, int channel);
  // Makes a folder (and its parents) again, as a clip opens.
  static bool EnsureFolder(const QString& folder);

  // "2013-04-07_09-05-00" in local time.
  static QString TimeText(int64_t secondsSince1970);
  static QString SnapshotPath(const QString& folder, int channel, int64_t secondsSince1970);
  static QString ClipPath(const QString& folder, int64_t secondsSince1970);
  // The clip name of the first second from the given one whose file does
  // not exist yet, so no earlier clip is ever overwritten.
  static QString NextFreeClipPath(const QString& folder, int64_t secondsSince1970);
};

}  // namespace tile
