#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>

namespace platform {

// A strings table in the classic text form:
//   /* comment */  // comment
//   "key" = "value";
//   "key";            (the value is the key)
// Texts are quoted with backslash escapes (\" \\ \n \t \r \0 \uXXXX \UXXXX)
// or bare words of letters, digits and _.-:/$. UTF-8, or UTF-16 with a BOM.
class StringsTable {
 public:
  struct Result {
    QHash<QString, QString> entries;
    // 0 when the whole text was read; otherwise the line where reading
    // stopped (the entries before it are kept).
    int errorLine = 0;
  };
  static Result parse(const QByteArray& bytes);
};

}  // namespace platform
