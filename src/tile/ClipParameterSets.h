#pragma once

#include "device/CFrame.h"

#include <cstdint>
#include <vector>

namespace tile {

// The sequence and picture parameter sets a frame carries (each without its
// start code), and the picture size its first sequence parameter set gives.
// A clip is written against one such set: a key frame that brings sets the
// clip does not hold starts a new clip.
class ClipParameterSets {
 public:
  static ClipParameterSets Of(const device::CFrame& frame);
  static ClipParameterSets Of(const uint8_t* data, int length);

  bool Empty() const { return m_units.empty(); }
  // Every set of this frame is one the clip already holds.
  bool Within(const ClipParameterSets& clip) const;
  // The cropped picture size of the first sequence parameter set; 0 when none was read.
  int Width() const { return m_width; }
  int Height() const { return m_height; }

 private:
  std::vector<std::vector<uint8_t>> m_units;
  int m_width = 0;
  int m_height = 0;
};

}  // namespace tile
