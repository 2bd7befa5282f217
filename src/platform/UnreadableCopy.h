#pragma once

#include <QString>

namespace platform {

// A settings file that could not be read is moved aside before anything
// replaces it: renamed to "<file>.unreadable" (and made private to the
// user), or to "<file>.unreadable-2" and on where that name is taken by
// anything at all (a file with other bytes, a link, a pipe, a folder). Only
// a plain file is moved, at the cost of a rename whatever its size; at the
// copy names nothing but a plain file is ever opened, never in a way that
// can block, and none is ever replaced but an earlier copy of at most
// kMostComparedBytes that holds the same bytes.
class UnreadableCopy {
 public:
  static constexpr qint64 kMostComparedBytes = 1024 * 1024;

  UnreadableCopy() = delete;

  // Where the file at path is kept now (it is no longer at path). Empty when
  // it could not be moved (not a plain file, no free name, the folder
  // refused): the file then stays where it is and must not be replaced.
  static QString keep(const QString& path);
};

}  // namespace platform
