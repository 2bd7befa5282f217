#pragma once

#include <QString>
#include <QVariant>
#include <initializer_list>

namespace platform {

// Fills a format that may come from the strings table: only the markers
// "%d" (an integer) and "%@" (a text) are replaced, in order; "%%" gives "%";
// every other character, and a marker without an argument, stays as it is.
// Never hands a table text to printf.
class TextFormat {
 public:
  static QString fill(const QString& format, std::initializer_list<QVariant> args);
};

}  // namespace platform
