#pragma once

#include <QByteArray>
#include <cstdint>

namespace platform {

// Measures a property list's shape before the library parses it. The library
// walks nested containers by recursion, both when it reads and when it frees,
// and copies every container each time the binary form refers to it: a file
// nested a few hundred thousand deep overflows the stack, and a small binary
// file whose containers refer twice to the next one expands beyond memory.
// These scans take constant stack and linear time.
class PlistNesting {
 public:
  enum class Verdict { Fits, TooDeep, TooManyNodes, Damaged };

  // Element nesting of an XML document, counting every element (the plist
  // element and the leaf values too). Comments, declarations and
  // processing instructions end at their first '>', so the count can only
  // come out higher than the library's, never lower.
  static Verdict scanXml(const QByteArray& bytes, int maxElementDepth);

  // Container nesting of a binary property list, followed through its object
  // references from the top object, and the number of values the tree has
  // once every reference is expanded. A reference cycle, an offset or a
  // reference outside the file is damage.
  static Verdict scanBinary(const QByteArray& bytes, int maxDepth, int64_t maxNodes);
};

}  // namespace platform
