#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace configure {

// The master stream's per-channel D1 rule (52 bytes): when bSupport is set,
// a channel whose bit is set in videoSizeD1ChnnBits gets the full frame-rate
// list at D1 and every other channel the reduced one. The other words are
// kept as received and not interpreted.
struct _ncfg_info_spec_frame_rate_ex {
  static constexpr size_t kWireSize = 52;

  uint32_t bSupport = 0;
  uint64_t videoSizeCIFChannBits = 0;
  uint64_t videoSizeD1ChnnBits = 0;
  uint64_t res[4] = {};

  // Reads within the record's width: what came, the rest zero.
  static _ncfg_info_spec_frame_rate_ex decode(std::span<const uint8_t> payload);
  // Channel c (0-based) has its bit in videoSizeD1ChnnBits.
  bool fullD1(int channel) const;

  bool operator==(const _ncfg_info_spec_frame_rate_ex&) const = default;
};

}  // namespace configure
