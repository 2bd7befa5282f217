/*
 * Walks the access unit once and returns adjoining offset and length pairs that cover every byte,
 * copying nothing.
 */
#include "tile/NalCutter.h"

namespace tile {

std::vector<NalCutter::Unit> NalCutter::Cut(const uint8_t* data, size_t length) {
  std::vector<Unit> units;
  if (!data || length == 0) return units;
  size_t begin = 0;
  if (length >= kMinCutLength) {
    for (size_t p = 4; p + 9 <= length;) {
      const bool four = data[p] == 0 && data[p + 1] == 0 && data[p + 2] == 0 && data[p + 3] == 1;
      // A four-byte code starting at byte 3 makes no cut: at p = 4 the byte before is 0.
      const bool three = !four && data[p] == 0 && data[p + 1] == 0 && data[p + 2] == 1 && data[p - 1] != 0;
      if (!four && !three) {
        ++p;
        continue;
      }
      units.push_back({begin, p - begin});
      begin = p;
      p += four ? 4 : 3;
    }
  }
  units.push_back({begin, length - begin});
  return units;
}

}  // namespace tile
