#pragma once

#include <QString>
#include <cstdint>

namespace platform {

// The integer at the start of a text: leading blanks skipped, an optional
// sign, decimal digits up to the first other character; no digits gives 0.
// Values beyond the result's width saturate.
class TextInteger {
 public:
  static int32_t value(const QString& text);
  static int64_t value64(const QString& text);
};

}  // namespace platform
