#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace device {

// Finds the next unit in the unparsed bytes of a DVR2 or IP-camera stream:
// a whole packet (its length field L at offset 4, L + 8 bytes in all) or a
// whole piece of a split frame (length field 0xFFFFFFFF, 32 + P bytes).
class Dvr2StreamCutter {
 public:
  enum class Kind {
    NeedMore,  // the unit is not complete yet
    Packet,
    Piece,
    TooLong,  // the unit could never fit into the receive buffer
  };
  struct Unit {
    Kind kind = Kind::NeedMore;
    size_t size = 0;
  };

  static Unit next(std::span<const uint8_t> bytes, size_t capacity);
};

}  // namespace device
