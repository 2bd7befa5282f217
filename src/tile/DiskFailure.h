#pragma once

#include <QString>

namespace tile {

// What went wrong where a tile writes a file (a clip, a snapshot), as the
// operator is to be told: a folder that cannot be made, a folder that
// cannot be written to, a disk without room, or a write that failed for
// another reason (the system's own words for it in Reason).
struct DiskFailure {
  enum class Kind { FolderNotMade, FolderNotWritable, DiskFull, WriteFailed };
  Kind kind = Kind::WriteFailed;
  QString path;   // the folder, or for a write that failed the file
  int error = 0;  // errno, 0 where not known

  static DiskFailure FolderNotMade(const QString& folder, int error);
  // A create or write of file in folder failed with the system's error.
  static DiskFailure Of(int error, const QString& folder, const QString& file);
  QString Reason() const;
  // The text of the kind, from the given keys of the strings table; the
  // folder or file and the reason fill it in.
  QString Text(const char* folderNotMade, const char* folderNotWritable, const char* diskFull,
               const char* writeFailed) const;
};

}  // namespace tile
