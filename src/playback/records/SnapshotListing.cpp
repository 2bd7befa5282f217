/*
 * Lists a capture folder, picks the snapshots by name and makes their titles, with one shared mark
 * deciding both what counts as a snapshot and what a title loses.
 */
#include "playback/records/SnapshotListing.h"

#include "media/DiskGate.h"

#include <QDir>
#include <QFileInfo>

namespace playback {

namespace {
const QLatin1String kSnapshotMark(".png");
}

QStringList SnapshotListing::Entries(const QString& folder) {
  media::DiskGate::Pass();
  // Hidden and system entries are included, folders too; a missing folder gives an empty list.
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                QDir::Unsorted);
}

bool SnapshotListing::IsSnapshotName(const QString& name) { return name.contains(kSnapshotMark, Qt::CaseSensitive); }

QStringList SnapshotListing::SnapshotPaths(const QString& folder, const QStringList& entries) {
  QStringList paths;
  // A slash is added only where it lacks, so paths never get a double one.
  const QString base = folder.endsWith(u'/') ? folder : folder + u'/';
  for (const QString& name : entries)
    if (IsSnapshotName(name)) paths << base + name;
  return paths;
}

QString SnapshotListing::Title(const QString& path) {
  QString title = QFileInfo(path).fileName();
  title.replace(u'_', QStringLiteral("   "));
  title.remove(kSnapshotMark, Qt::CaseSensitive);
  return title;
}

}  // namespace playback
