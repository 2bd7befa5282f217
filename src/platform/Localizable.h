#pragma once

#include <QString>

namespace platform {

// The "Localizable" table (resources/Localizable.strings, English): the text
// of a key, or the key itself when the table lacks it.
class Localizable {
 public:
  static QString text(const QString& key);
  // Reloads the table from another folder (for tests); empty = the default.
  static void setResourceDir(const QString& dir);
};

}  // namespace platform
