#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/CruiseAtom.h"

namespace configure {

class PtzLists;

// The cruises of one channel while its cruise list is open: a copy of the
// frame's cruises of that channel, edited here alone. Only saveInto writes
// it back; closing without it leaves the frame's list as it was.
class CruiseWorkingList {
 public:
  // Copies the channel's cruises in the frame's order.
  void open(int channel, const PtzLists& lists);
  int channel() const { return m_channel; }

  int count() const { return static_cast<int>(m_cruises.size()); }
  const std::vector<device::CruiseAtom>& cruises() const { return m_cruises; }
  // The cruise in the row, or nullptr for a row outside the list.
  const device::CruiseAtom* at(int row) const;
  std::string nameAt(int row) const;

  // A new cruise may be added while the list holds fewer than the device's
  // most cruises per channel.
  bool canAdd(uint32_t maxCruiseNumPerChannel) const;
  void append(device::CruiseAtom cruise);
  // Each is false, and changes nothing, for a row outside the list.
  bool replace(int row, device::CruiseAtom cruise);
  bool remove(int row);

  // Takes the channel's cruises out of the frame's list and appends these
  // after the other channels' cruises, in their order.
  void saveInto(PtzLists& lists) const;

 private:
  int m_channel = 0;
  std::vector<device::CruiseAtom> m_cruises;
};

}  // namespace configure
