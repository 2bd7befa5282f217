/*
 * Addresses, fills and writes out the flat table of PTZ actions shared by the alarm sources.
 * storePtz() and encodePtz() treat it as a plain run of entries, while ptz() finds one by source
 * and channel, so the same n must be used throughout.
 */
#include "configure/records/AlarmTriggerArrays.h"

#include <algorithm>

namespace configure {

_to_ptz* AlarmTriggerArrays::ptz(size_t source, size_t channel, size_t n) {
  if (source >= kSources || channel >= kSources || channel >= n) return nullptr;
  // With n = 8, source 2 and channel 3 give entry 19. The largest index is 31 * 32 + 31 = 1023,
  // the last entry.
  const size_t at = source * std::min(n, kSources) + channel;
  return &m_lAlarmToPTZ[at];
}

const _to_ptz* AlarmTriggerArrays::ptz(size_t source, size_t channel, size_t n) const {
  // Casting const away is sound because the other overload only computes an address, and the
  // result is const again.
  return const_cast<AlarmTriggerArrays*>(this)->ptz(source, channel, n);
}

size_t AlarmTriggerArrays::storePtz(std::span<const uint8_t> payload) {
  const size_t count = std::min(payload.size() / _to_ptz::kWireSize, kPtzEntries);
  for (size_t i = 0; i < count; ++i) {
    m_lAlarmToPTZ[i] = _to_ptz::decode(payload.subspan(i * _to_ptz::kWireSize, _to_ptz::kWireSize));
  }
  return count;
}

void AlarmTriggerArrays::encodePtz(device::LittleEndian::Writer& out, size_t count) const {
  const size_t entries = std::min(count, kPtzEntries);
  for (size_t i = 0; i < entries; ++i) m_lAlarmToPTZ[i].encode(out);
}

}  // namespace configure
