#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "device/codec/LittleEndian.h"

namespace configure {

// The serial line to one channel's PTZ camera, 4 bytes: the baud-rate index
// (0 = 110 ... 13 = 921600 bit/s), the protocol id, the camera's address and
// whether PTZ is on.
struct _ptz_serial_info {
  static constexpr size_t kWireSize = 4;

  uint8_t baudRate = 0;
  uint8_t protocol = 0;
  uint8_t devAddr = 0;
  uint8_t bEnable = 0;

  void encode(device::LittleEndian::Writer& out) const;
  // A record of 4 bytes (missing bytes read as 0).
  static _ptz_serial_info decode(std::span<const uint8_t> record);

  bool operator==(const _ptz_serial_info&) const = default;
};

}  // namespace configure
