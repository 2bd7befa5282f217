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
  // The folder a device's snapshots, or one channel's clips, go to, ending
  // in "/"; empty (with one log line) when the UUID is refused. Nothing is
  // made here: a folder comes with the first file written into it.
  static QString CapturePath(const QString& uuid);
  static QString RecordPath(const QString& uuid, int channel);
  // Makes a folder and its parents where they are missing, as a file is
  // about to be written there; false (with one log line) when it cannot.
  static bool EnsureFolder(const QString& folder);
  // The same, on the thread that writes there (every level made passes the
  // disk gate): the level that could not be made (a plain file in its
  // place, a parent that cannot be written), empty once the folder is
  // there; *error gets the system's error.
  static QString MakeFolder(const QString& folder, int* error = nullptr);

  // The second now (seconds since 1970) that names the tile's files: the
  // system clock's, or the one set (a test's stopped clock; -1 lets it go).
  static int64_t SecondsNow();
  static void SetNow(int64_t secondsSince1970);

  // "2013-04-07_09-05-00" in local time.
  static QString TimeText(int64_t secondsSince1970);
  static QString SnapshotPath(const QString& folder, int channel, int64_t secondsSince1970);
  static QString ClipPath(const QString& folder, int64_t secondsSince1970);
};

}  // namespace tile
