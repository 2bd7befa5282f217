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

  // "2013-04-07_09-05-00" in local time.
  static QString TimeText(int64_t secondsSince1970);
  static QString SnapshotPath(const QString& folder, int channel, int64_t secondsSince1970);
  static QString ClipPath(const QString& folder, int64_t secondsSince1970);
  // The first second from the given one whose clip file does not exist yet
  // (-1 when none within an hour), so no earlier clip is ever overwritten.
  static int64_t NextFreeClipSecond(const QString& folder, int64_t secondsSince1970);
};

}  // namespace tile
