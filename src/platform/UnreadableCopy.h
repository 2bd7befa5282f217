#pragma once

#include <QString>

namespace platform {

// A settings file that could not be read is kept beside it before anything
// replaces it: copied to "<file>.unreadable" (private to the user), or to
// "<file>.unreadable-2" and on when an earlier copy with other bytes is
// there already.
class UnreadableCopy {
 public:
  UnreadableCopy() = delete;

  // The copy of the file at path: an earlier copy holding the same bytes, or
  // a new one. Empty when none could be made (not a plain file, or the copy
  // failed): the file must then stay where it is.
  static QString keep(const QString& path);
};

}  // namespace platform
