#pragma once

#include <string>

#include "TestBytes.h"

// The preset record and the cruise head as a recorder sends them, written
// by hand for the PTZ tables.
inline TestBytes& preset(TestBytes& b, uint16_t index, uint8_t enabled, const std::string& name) {
  return b.u16(index).u8(enabled).u8(0).text(name, 36);
}
inline TestBytes& cruiseHead(TestBytes& b, uint32_t index, uint32_t points, const std::string& name,
                             uint32_t pointsAt) {
  return b.u32(index).u32(points).text(name, 36).u32(pointsAt);
}
