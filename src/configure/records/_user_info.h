#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "device/codec/LittleEndian.h"

namespace configure {

// One slot of a recorder's user table (item 278): 140 bytes, little-endian,
// the 64-bit channel masks on 4-byte boundaries.
struct _user_info {
  static constexpr size_t kWireSize = 140;
  static constexpr size_t kTextWidth = 36;
  static constexpr size_t kMasks = 6;

  // The masks in record order: live view, manual record, playback, backup,
  // PTZ control, remote live view.
  enum Mask : size_t { LiveCH, RecordCH, PlaybackCH, BackupCH, PTZCtrlCH, RemoteViewCH };

  uint32_t bindMac = 0;
  uint32_t authority = 0;
  uint32_t group = 0;
  std::array<uint64_t, kMasks> masks{};
  std::array<uint8_t, kTextWidth> name{};
  std::array<uint8_t, kTextWidth> password{};
  std::array<uint8_t, 6> MAC{};

  // The record at the start of bytes, or nothing when fewer than 140 remain.
  static std::optional<_user_info> decode(std::span<const uint8_t> bytes);
  void encode(device::LittleEndian::Writer& out) const;
};

}  // namespace configure
