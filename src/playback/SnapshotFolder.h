#pragma once

#include <QString>

namespace playback {

// The capture folder the album shows: Documents/CAPTURE/<device UUID>, or
// Documents/CAPTURE itself for the empty UUID. Both levels are made when
// missing. Only a UUID of decimal digits names a folder, as for the tile
// that writes the snapshots: the device list can be edited by hand, and the
// album deletes files in the folder it shows.
class SnapshotFolder {
 public:
  // The folder, or empty (with one log line) when it cannot be made or the
  // UUID is refused.
  static QString Prepare(const QString& uuid);
};

}  // namespace playback
