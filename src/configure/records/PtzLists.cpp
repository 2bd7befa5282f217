#include "configure/records/PtzLists.h"

#include <algorithm>

#include "configure/records/ConfigureLog.h"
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
}

void PtzLists::readPresets(int channel, std::span<const uint8_t> payload) {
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
  const size_t count = elementCount > 0 ? std::min<size_t>(static_cast<size_t>(elementCount), wholeHeads) : 0;
  if (elementCount > 0 && count < static_cast<size_t>(elementCount)) {
    qCWarning(lcConfigure) << "cruise item claims more cruises than it holds: channel" << channel << "claimed"
                           << elementCount << "bytes" << payload.size();
  }
  for (size_t i = 0; i < count; ++i) {
    const auto record = payload.subspan(i * kCruiseRecord, kCruiseRecord);
    device::LittleEndian::Reader in(record);
    device::CruiseAtom cruise;
    cruise.setM_iCruiseInChannel(channel);
    cruise.setM_iCruiseIndex(static_cast<int>(in.u32()));
    const uint32_t claimedPoints = in.u32();
    cruise.setM_strCrusieName(nameAt(record, 8));
    uint32_t pointsAt = 0;
    device::LittleEndian::readU32(record, 44, pointsAt);
    std::vector<device::PresetAtom> points;
    for (uint64_t p = 0; p < claimedPoints; ++p) {
      const uint64_t at = uint64_t{pointsAt} + p * kPointSize;
      if (at + kPointSize > payload.size()) break;
      const auto bytes = payload.subspan(static_cast<size_t>(at), kPointSize);
      device::LittleEndian::Reader point(bytes);
      device::PresetAtom preset;
      preset.setM_iPresetIndex(point.u8());
      preset.setM_iWellSpeed(point.u8());
      preset.setM_iWellTime(point.u16());
      points.push_back(std::move(preset));
    }
    cruise.setM_iPrsetsNumInCrusie(static_cast<int>(points.size()));
    cruise.setM_PresetArray(std::move(points));
    m_cruises.push_back(std::move(cruise));
  }
}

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
  for (device::CruiseAtom cruise : cruises) {
    cruise.setM_iCruiseInChannel(channel);
    m_cruises.push_back(std::move(cruise));
  }
}

}  // namespace configure
