#pragma once

#include <QString>

namespace playback {

// The capture folder of a device: Documents/CAPTURE/<device UUID>, or
// Documents/CAPTURE itself for the empty UUID. Only a UUID of decimal digits names a folder, as for the tile
// that writes the snapshots: the device list can be edited by hand, and the
// album deletes files in the folder it shows.
class SnapshotFolder {
 public:
  // The folder's path, nothing made: the album shows a missing folder as an
  // empty one. Empty (with one log line) when the UUID is refused.
  static QString Path(const QString& uuid);
};

}  // namespace playback
