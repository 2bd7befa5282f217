/*
 * Turns preset and cruise item bytes into atoms kept in two flat lists, where every entry carries
 * its channel number. readPresets and readCruises each drop the channel's old entries, append the
 * decoded ones and note in a map whether the bytes were whole; firstNotReadWhole later checks the
 * items of a save block against those maps. pointRun decides which bytes a cruise's points may
 * take, given the runs claimed by the cruises before it. The channel accessors hand out pointers
 * into the lists, so callers edit entries in place.
 */
#include "configure/records/PtzLists.h"

#include <algorithm>

#include "configure/records/ConfigReplyRouter.h"
#include "configure/records/ConfigureLog.h"
#include "device/ConfigBlockReader.h"
#include "device/DeviceText.h"
#include "device/codec/LittleEndian.h"

namespace configure {

namespace {
constexpr size_t kPointSize = 4;

std::string nameAt(std::span<const uint8_t> record, size_t offset) {
  return device::DeviceText::cString(record, offset, PtzLists::kNameWidth).toStdString();
}
}  // namespace

void PtzLists::clear() {
  m_presets.clear();
  m_cruises.clear();
  // The read marks go with the lists: afterwards no channel counts as read whole until its item
  // comes again.
  m_presetReads.clear();
  m_cruiseReads.clear();
}

bool PtzLists::readWhole(const std::map<int, bool>& reads, int channel) {
  const auto found = reads.find(channel);
  return found != reads.end() && found->second;
}

std::optional<int> PtzLists::firstNotReadWhole(std::span<const uint8_t> block, int channels) const {
  const device::ConfigBlockReader reader(block);
  for (const device::ConfigBlockItem& item : reader.items()) {
    // Both differences are taken and the range check picks the one that applies. With 4 channels,
    // item 0xF842 gives preset 66, out of range, and cruise 2, which is checked; an item that fits
    // neither range is passed over.
    const int preset = item.itemId - ConfigReplyRouter::kPresetBase;
    const int cruise = item.itemId - ConfigReplyRouter::kCruiseBase;
    if (preset >= 0 && preset < channels && !presetsReadWhole(preset)) return item.itemId;
    if (cruise >= 0 && cruise < channels && !cruisesReadWhole(cruise)) return item.itemId;
  }
  return std::nullopt;
}

void PtzLists::readPresets(int channel, std::span<const uint8_t> payload, int elementCount) {
  // The bytes in whole records are the presets; a count that disagrees is
  // not read. A record cut short is a preset the list would lose.
  const bool cutRecord = payload.size() % kPresetRecord != 0;
  if (cutRecord) {
    qCWarning(lcConfigure) << "preset item ends inside a record: channel" << channel << "bytes" << payload.size();
  }
  // A negative count is raised to 0 first, as the cast to size_t would turn it into a huge number.
  if (static_cast<size_t>(std::max(elementCount, 0)) != payload.size() / kPresetRecord) {
    qCInfo(lcConfigure) << "preset item of channel" << channel << "counts" << elementCount << "over"
                        << payload.size() / kPresetRecord << "records; the records are read";
  }
  m_presetReads[channel] = !cutRecord;
  std::erase_if(m_presets, [channel](const device::PresetAtom& p) { return p.m_iPresetInChannel() == channel; });
  // The step is taken only after a full record was seen, so at never passes the size and the
  // unsigned subtraction cannot wrap. A payload of 100 bytes gives records at 0 and 40; the last
  // 20 bytes are dropped and the channel is marked not whole.
  for (size_t at = 0; payload.size() - at >= kPresetRecord; at += kPresetRecord) {
    const auto record = payload.subspan(at, kPresetRecord);
    device::LittleEndian::Reader in(record);
    device::PresetAtom preset;
    preset.setM_iPresetInChannel(channel);
    preset.setM_iPresetIndex(in.u16());
    preset.setM_bPresetEnable(in.u8() != 0);
    preset.setM_strPresetName(nameAt(record, 4));
    m_presets.push_back(std::move(preset));
  }
}

void PtzLists::readCruises(int channel, std::span<const uint8_t> payload, int elementCount) {
  const size_t wholeHeads = payload.size() / kCruiseRecord;
  // With 96 bytes and a claim of 5, wholeHeads is 2, so two cruises are read and the item counts
  // as lying. A negative claim reads none and is lying too; a claim of 0 is honest and leaves the
  // channel with an empty list.
  const size_t count = elementCount > 0 ? std::min<size_t>(static_cast<size_t>(elementCount), wholeHeads) : 0;
  const bool lying = elementCount < 0 || count < static_cast<size_t>(elementCount);
  if (lying) {
    qCWarning(lcConfigure) << "cruise item claims more cruises than it holds: channel" << channel << "claimed"
                           << elementCount << "bytes" << payload.size();
  }
  // Points live behind the heads, and each byte there belongs to one cruise
  // at most: a run is cut where the payload or an earlier cruise's run
  // begins, so the item yields (payload - 48 x heads) / 4 points in all.
  const size_t pointsFrom = count * kCruiseRecord;
  std::erase_if(m_cruises, [channel](const device::CruiseAtom& c) { return c.m_iCruiseInChannel() == channel; });
  // Runs already handed out in this payload, as byte ranges; earlier cruises win over later ones.
  std::vector<std::pair<size_t, size_t>> taken;
  bool cut = false;
  for (size_t i = 0; i < count; ++i) {
    const auto record = payload.subspan(i * kCruiseRecord, kCruiseRecord);
    device::LittleEndian::Reader in(record);
    device::CruiseAtom cruise;
    cruise.setM_iCruiseInChannel(channel);
    cruise.setM_iCruiseIndex(static_cast<int>(in.u32()));
    const uint32_t claimedPoints = in.u32();
    cruise.setM_strCrusieName(nameAt(record, 8));
    uint32_t pointsAt = 0;
    // The head holds the index at 0, the claimed point count at 4, the name in 8 to 43 and the
    // offset of its points at 44, counted from the start of the payload.
    device::LittleEndian::readU32(record, 44, pointsAt);
    const auto [begin, end] = pointRun(pointsAt, claimedPoints, pointsFrom, payload.size(), taken);
    const size_t held = (end - begin) / kPointSize;
    // A cruise claiming no points is never cut, whatever its offset says.
    if (held < claimedPoints) cut = true;
    std::vector<device::PresetAtom> points;
    points.reserve(held);
    for (size_t at = begin; at + kPointSize <= end; at += kPointSize) {
      device::LittleEndian::Reader point(payload.subspan(at, kPointSize));
      device::PresetAtom preset;
      preset.setM_iPresetIndex(point.u8());
      preset.setM_iWellSpeed(point.u8());
      preset.setM_iWellTime(point.u16());
      points.push_back(std::move(preset));
    }
    // Only whole points are marked as taken. An empty run is left out, because its start would
    // otherwise cut a later run although it owns no bytes.
    if (held) taken.emplace_back(begin, begin + held * kPointSize);
    // The count stored is that of the points held, not the one claimed, so it agrees with the
    // array.
    cruise.setM_iPrsetsNumInCrusie(static_cast<int>(points.size()));
    cruise.setM_PresetArray(std::move(points));
    m_cruises.push_back(std::move(cruise));
  }
  if (cut) {
    qCWarning(lcConfigure) << "cruise item with point runs outside its points or over each other: channel" << channel
                           << "bytes" << payload.size();
  }
  m_cruiseReads[channel] = !lying && !cut;
}

std::pair<size_t, size_t> PtzLists::pointRun(uint32_t at, uint32_t claimed, size_t pointsFrom, size_t size,
                                             const std::vector<std::pair<size_t, size_t>>& taken) {
  // With two heads and 112 bytes, pointsFrom is 96: a run at 104 claiming 4 points ends at 112
  // instead of 120 and holds 2.
  if (at < pointsFrom || at >= size) return {0, 0};
  const size_t begin = at;
  // The sum is made in 64 bits: a claim of 0x40000000 points is 2^32 bytes, which would wrap to 0
  // in 32 bits and hide the overrun.
  size_t end = static_cast<size_t>(std::min<uint64_t>(size, uint64_t{at} + uint64_t{claimed} * kPointSize));
  for (const auto& [from, to] : taken) {
    if (begin >= from && begin < to) return {0, 0};
    if (from > begin) end = std::min(end, from);
  }
  return {begin, end};
}

// The pointers hold only until m_presets next changes: a read or clear may move or destroy the
// atoms.
std::vector<device::PresetAtom*> PtzLists::GetChannelPresetAtomArray(int channel) {
  std::vector<device::PresetAtom*> out;
  for (auto& preset : m_presets) {
    if (preset.m_iPresetInChannel() == channel) out.push_back(&preset);
  }
  return out;
}

std::vector<device::CruiseAtom*> PtzLists::GetChannelCruiseAtomArray(int channel) {
  std::vector<device::CruiseAtom*> out;
  for (auto& cruise : m_cruises) {
    if (cruise.m_iCruiseInChannel() == channel) out.push_back(&cruise);
  }
  return out;
}

void PtzLists::replaceChannelCruises(int channel, const std::vector<device::CruiseAtom>& cruises) {
  std::erase_if(m_cruises, [channel](const device::CruiseAtom& c) { return c.m_iCruiseInChannel() == channel; });
  // Each cruise is copied so that its channel can be set without touching the caller's. The read
  // marks stay as the last reading left them.
  for (device::CruiseAtom cruise : cruises) {
    cruise.setM_iCruiseInChannel(channel);
    m_cruises.push_back(std::move(cruise));
  }
}

}  // namespace configure
