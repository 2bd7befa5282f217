#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <utility>
#include <vector>

#include "device/CruiseAtom.h"
#include "device/PresetAtom.h"

namespace configure {

// The PTZ presets and cruises of every channel as the device reported them
// in its items 0xF800 + channel and 0xF840 + channel. Each reading of a
// channel's item replaces that channel's list, so a channel's presets and
// cruises come from one reply. Readers stay inside the payload: presets
// count whole 40-byte records (the head's count is not read); a cruise is
// read only when its 48-byte head lies wholly inside the payload; its
// points only where they lie wholly inside the payload behind the heads
// and outside the runs of the cruises read before it.
// The lists also hold which channels' items were read whole: a preset item
// whose bytes end inside a record, a cruise item whose count claims more
// heads than its bytes hold or a cruise whose points were cut is not, and
// nothing of such a channel may go back to the device (nor of a channel
// whose item never came): saved back, its list would replace the one the
// device holds.
class PtzLists {
 public:
  static constexpr size_t kPresetRecord = 40;
  static constexpr size_t kCruiseRecord = 48;
  static constexpr size_t kNameWidth = 36;

  void clear();
  void readPresets(int channel, std::span<const uint8_t> payload, int elementCount);
  void readCruises(int channel, std::span<const uint8_t> payload, int elementCount);

  // The channel's item was read, and its latest reading was whole.
  bool presetsReadWhole(int channel) const { return readWhole(m_presetReads, channel); }
  bool cruisesReadWhole(int channel) const { return readWhole(m_cruiseReads, channel); }
  // The first preset or cruise item of a save block (0xF800 + c or
  // 0xF840 + c, c below the channel count) whose channel was not read
  // whole; nothing when every such item was.
  std::optional<int> firstNotReadWhole(std::span<const uint8_t> block, int channels) const;

  const std::vector<device::PresetAtom>& m_PtzPointArray() const { return m_presets; }
  const std::vector<device::CruiseAtom>& m_PtzCruiseArray() const { return m_cruises; }
  // The entries of one channel, in list order: the objects themselves.
  std::vector<device::PresetAtom*> GetChannelPresetAtomArray(int channel);
  std::vector<device::CruiseAtom*> GetChannelCruiseAtomArray(int channel);
  // Takes the channel's cruises out of the list and appends the given ones
  // at its end, in their order; the other channels keep theirs.
  void replaceChannelCruises(int channel, const std::vector<device::CruiseAtom>& cruises);

 private:
  // The byte range [first, second) of the payload whose points a cruise
  // takes: empty when its run starts inside the heads, past the payload or
  // inside an earlier cruise's run; otherwise cut at the payload's end and
  // at the next earlier run.
  static std::pair<size_t, size_t> pointRun(uint32_t at, uint32_t claimed, size_t pointsFrom, size_t size,
                                            const std::vector<std::pair<size_t, size_t>>& taken);

  static bool readWhole(const std::map<int, bool>& reads, int channel);

  std::vector<device::PresetAtom> m_presets;
  std::vector<device::CruiseAtom> m_cruises;
  // Per channel read: whether its latest reading was whole.
  std::map<int, bool> m_presetReads;
  std::map<int, bool> m_cruiseReads;
};

}  // namespace configure
