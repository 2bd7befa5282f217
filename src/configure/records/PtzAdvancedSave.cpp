/*
 * Serialises the presets and cruises of each channel into one save block. The helpers turn one
 * channel's list into bytes, and the block function gathers all preset items first, then all
 * cruise items, and gives up the whole block if the writer refused anything.
 */
#include "configure/records/PtzAdvancedSave.h"

#include "configure/records/ConfigBlockWriter.h"
#include "configure/records/ConfigureLog.h"
#include "configure/records/PtzLists.h"
#include "configure/records/_config_block_head.h"
#include "configure/records/_ptz_cruise_info.h"
#include "configure/records/_ptz_cruise_point.h"
#include "configure/records/_ptz_preset_info.h"

#include <algorithm>

namespace configure {

namespace {

std::vector<uint8_t> presetData(const std::vector<device::PresetAtom*>& presets) {
  std::vector<uint8_t> data;
  device::LittleEndian::Writer out(data);
  for (const auto* preset : presets) _ptz_preset_info::of(*preset).encode(out);
  return data;
}

std::vector<uint8_t> cruiseData(const std::vector<device::CruiseAtom*>& cruises) {
  std::vector<uint8_t> data;
  device::LittleEndian::Writer out(data);
  // Offsets count from the start of this item's data, so the first cruise's points begin right
  // after all the heads. The sum is kept in 64 bits so that it cannot wrap before the clamp below.
  uint64_t pointsAt = _ptz_cruise_info::kWireSize * cruises.size();
  uint32_t number = 0;
  for (const auto* cruise : cruises) {
    const auto& points = cruise->m_PresetArray();
    _ptz_cruise_info head;
    head.number = number++;
    head.points = static_cast<uint32_t>(points.size());
    head.name = QString::fromStdString(cruise->m_strCrusieName());
    // Past 32 bits the item cannot be sent anyway; the length check refuses it.
    head.pointsAt = static_cast<uint32_t>(std::min<uint64_t>(pointsAt, UINT32_MAX));
    head.encode(out);
    // With two cruises of 3 and 2 points, the first offset is two heads and the second is two
    // heads plus three points.
    pointsAt += _ptz_cruise_point::kWireSize * points.size();
  }
  // The points must be written in the same cruise order as the heads, or the offsets already
  // written would point at another cruise's data.
  for (const auto* cruise : cruises) {
    for (const auto& point : cruise->m_PresetArray()) _ptz_cruise_point::of(point).encode(out);
  }
  return data;
}

}  // namespace

std::optional<std::vector<uint8_t>> PtzAdvancedSave::block(PtzLists& lists, long channelCount) {
  // At most 64 channels fit: preset ids run from 0xF800 to 0xF83F, and a 65th would collide with
  // the first cruise id, 0xF840.
  const int n = static_cast<int>(std::clamp<long>(channelCount, 0, 0x40));
  // Without channels the result is a default block head alone, not an empty optional, so callers
  // can tell it from a refusal.
  if (n == 0) {
    std::vector<uint8_t> head;
    device::LittleEndian::Writer out(head);
    _config_block_head{}.encode(out);
    return head;
  }
  ConfigBlockWriter writer;
  std::vector<std::vector<uint8_t>> cruiseItems;
  for (int c = 0; c < n; ++c) {
    const auto presets = lists.GetChannelPresetAtomArray(c);
    writer.addRecords(kPresetItem + c, presets.size(), _ptz_preset_info::kWireSize, presetData(presets));
  }
  for (int c = 0; c < n; ++c) {
    const auto cruises = lists.GetChannelCruiseAtomArray(c);
    // Uses addItem where presets use addRecords, because the data is longer than count times head
    // size once points follow the heads.
    writer.addItem(kCruiseItem + c, cruises.size(), _ptz_cruise_info::kWireSize, cruiseData(cruises));
  }
  // Asked once after all items are added, so one oversized channel discards the others as well.
  if (writer.refused()) {
    qCWarning(lcConfigure) << "PTZ presets or cruises of a channel exceed one item, nothing saved";
    return std::nullopt;
  }
  return writer.build();
}

}  // namespace configure
