#pragma once

#include <QString>
#include <cstdint>

namespace platform {

// The integer at the start of a text: leading blanks skipped, an optional
// sign, decimal digits up to the first other character; no digits gives 0.
// Values beyond 32 bits saturate.
class TextInteger {
 public:
  static int32_t value(const QString& text);
};

}  // namespace platform
