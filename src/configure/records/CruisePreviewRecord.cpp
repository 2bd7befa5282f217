/*
 * Packs a cruise into the bytes of the preview request, taking the point count from the point
 * array and not from the cruise's own count field, so that the head agrees with the points that
 * follow.
 */
#include "configure/records/CruisePreviewRecord.h"

#include "device/codec/LittleEndian.h"

namespace configure {

std::vector<uint8_t> CruisePreviewRecord::encode(int channel, const device::CruiseAtom& cruise) {
  const auto& points = cruise.m_PresetArray();
  std::vector<uint8_t> record;
  // Three points make 12 + 3 * 4 = 24 bytes.
  record.reserve(kHeadSize + kPointSize * points.size());
  device::LittleEndian::Writer out(record);
  out.u32(static_cast<uint32_t>(channel));
  out.u32(static_cast<uint32_t>(cruise.m_iCruiseIndex()));
  out.u32(static_cast<uint32_t>(points.size()));
  for (const device::PresetAtom& point : points) {
    out.u8(static_cast<uint8_t>(point.m_iPresetIndex()));
    out.u8(static_cast<uint8_t>(point.m_iWellSpeed()));
    out.u16(static_cast<uint16_t>(point.m_iWellTime()));
  }
  return record;
}

}  // namespace configure
