#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tile {

// Where the NAL units of one access unit begin and end. A unit begins at
// byte 0 and at every start code seen from byte 4 up to 9 bytes before the
// end: 00 00 00 01, and 00 00 01 not preceded by 00. Frames shorter than
// 13 bytes are one unit. Every unit keeps its start code in front.
class NalCutter {
 public:
  struct Unit {
    size_t offset;
    size_t length;
  };
  static constexpr size_t kMinCutLength = 13;

  static std::vector<Unit> Cut(const uint8_t* data, size_t length);
};

}  // namespace tile
