#pragma once

#include <QString>
#include <QStringList>

namespace playback {

// The album's view of a capture folder: its entries one level deep, of all
// kinds, in the order the file system gives them, and which of them are
// snapshots (a name holding ".png" anywhere, in that case).
class SnapshotListing {
 public:
  static QStringList Entries(const QString& folder);
  static bool IsSnapshotName(const QString& name);
  // The folder joined with every snapshot name of entries, in their order.
  static QStringList SnapshotPaths(const QString& folder, const QStringList& entries);
  // The full-size view's title: the file name with every "_" widened to
  // three spaces and every ".png" taken out.
  static QString Title(const QString& path);
};

}  // namespace playback
