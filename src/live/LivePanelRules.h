#pragma once

#include "device/Family.h"
#include "device/UserAuthority.h"

#include <cstdint>
#include <optional>

// The tests the live page's panels make before they ask a device anything.
class LivePanelRules {
 public:
  static constexpr uint32_t kPtzControlRight = device::UserAuthority::kPtzControl;
  static constexpr uint32_t kTwoWayAudioRight = device::UserAuthority::kTwoWayAudio;

  enum class PtzVerdict { Unsupported, NoAuthority, Query };
  // PTZ support first, then the PTZ right and the channel's bit of the mask.
  // The pad opens on the answer to its PTZ query, which only ROV3 devices
  // and IP cameras give: for the other families it is not supported.
  static PtzVerdict PtzOpen(int32_t serverType, bool ptzEnable, uint32_t authority, uint64_t ptzMask,
                            int32_t channel);
  static bool TalkAllowed(uint32_t authority) { return (authority & kTwoWayAudioRight) != 0; }
  // The talk type for a device family, or nothing when it cannot talk:
  // 7 for recorders that are NVRs or carry bare audio, else the family.
  static std::optional<int32_t> TalkType(int32_t serverType, bool nvr, bool bareAudio);
  // Colour belongs to ROV3 devices only.
  static bool ColorSupported(int32_t serverType) { return serverType == device::Family::kRov3; }
  // The diagonal PTZ keys show for ROV3 tiles only.
  static bool DiagonalKeysShown(int32_t serverType) { return serverType == device::Family::kRov3; }
};
