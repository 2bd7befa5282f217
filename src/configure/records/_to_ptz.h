#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "device/codec/LittleEndian.h"

namespace configure {

// What an alarm source makes one channel's PTZ camera do, 8 bytes: go to a
// preset (and maybe back to another), run a cruise or run the track.
struct _to_ptz {
  static constexpr size_t kWireSize = 8;

  // The one action the trigger dialog shows for an entry.
  enum Action : int { kNone = 0, kPreset = 1, kCruise = 2, kTrack = 3 };

  uint8_t ucToPreset = 0;
  uint8_t ucBackPreset = 0;   // kept as the device sent it
  int8_t cIsEnablePreset = 0;
  int8_t cIsEnableBack = 0;   // kept as the device sent it
  uint8_t ucToCruise = 0;
  int8_t cIsEnableCruise = 0;
  int8_t cIsEnableTrack = 0;
  uint8_t ucToTrack = 0;

  void encode(device::LittleEndian::Writer& out) const;
  // A record of 8 bytes (missing bytes read as 0).
  static _to_ptz decode(std::span<const uint8_t> record);

  // Preset when its flag is set, else cruise, else track, else none: an entry
  // with several flags set shows the first of them.
  Action action() const;

  bool operator==(const _to_ptz&) const = default;
};

}  // namespace configure
