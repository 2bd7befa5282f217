/*
 * Decides from device type and rights alone whether PTZ may open and which talk type applies.
 */
#include "live/LivePanelRules.h"

LivePanelRules::PtzVerdict LivePanelRules::PtzOpen(int32_t serverType, bool ptzEnable, uint32_t authority,
                                                   uint64_t ptzMask, int32_t channel) {
  const bool answersQuery = serverType == device::Family::kRov3 || serverType == device::Family::kIpCamera;
  if (!ptzEnable || !answersQuery) return PtzVerdict::Unsupported;
  if ((authority & kPtzControlRight) == 0) return PtzVerdict::NoAuthority;
  // The range test comes first because shifting by a negative count or by 64 and more is
  // undefined. Channel 3 tests mask bit 0x8.
  if (channel < 0 || channel > 63 || (ptzMask & (uint64_t{1} << channel)) == 0) return PtzVerdict::NoAuthority;
  return PtzVerdict::Query;
}

std::optional<int32_t> LivePanelRules::TalkType(int32_t serverType, bool nvr, bool bareAudio) {
  using device::Family;
  if (serverType != Family::kRov3 && serverType != Family::kIpCamera) return std::nullopt;
  return nvr || bareAudio ? Family::kIpCamera : serverType;
}
