#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "device/CruiseAtom.h"
#include "device/PresetAtom.h"

namespace configure {

// The PTZ presets and cruises of every channel as the device reported them
// in its items 0xF800 + channel and 0xF840 + channel, in reading order.
// Readers stay inside the payload: presets count whole 40-byte records; a
// cruise is read only when its 48-byte head lies wholly inside the payload,
// and of its points only those lying wholly inside it.
class PtzLists {
 public:
  static constexpr size_t kPresetRecord = 40;
  static constexpr size_t kCruiseRecord = 48;
  static constexpr size_t kNameWidth = 36;

  void clear();
  void readPresets(int channel, std::span<const uint8_t> payload);
  void readCruises(int channel, std::span<const uint8_t> payload, int elementCount);

  const std::vector<device::PresetAtom>& m_PtzPointArray() const { return m_presets; }
  const std::vector<device::CruiseAtom>& m_PtzCruiseArray() const { return m_cruises; }
  // The entries of one channel, in list order: the objects themselves.
  std::vector<device::PresetAtom*> GetChannelPresetAtomArray(int channel);
  std::vector<device::CruiseAtom*> GetChannelCruiseAtomArray(int channel);
  // Takes the channel's cruises out of the list and appends the given ones
  // at its end, in their order; the other channels keep theirs.
  void replaceChannelCruises(int channel, const std::vector<device::CruiseAtom>& cruises);

 private:
  std::vector<device::PresetAtom> m_presets;
  std::vector<device::CruiseAtom> m_cruises;
};

}  // namespace configure
