#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/CruiseAtom.h"

namespace configure {

// The cruise editor's point rows without their widgets: how many rows the
// editor shows, the choices of the dwell and speed lists, the settings a row
// starts from, and the cruise the rows make. A row whose preset is kNoPreset
// adds no point; the points of the rows after it close up.
class CruiseEditorRows {
 public:
  static constexpr int kNoPreset = -1;
  static constexpr int kMaxRows = 32;
  // What the name field lets the operator type, in UTF-8 bytes.
  static constexpr int kNameMaxBytes = 32;

  struct Row {
    int preset = kNoPreset;
    int dwell = 5;
    int speed = 1;
    bool operator==(const Row&) const = default;
  };

  static const std::vector<int>& dwellChoices();
  static const std::vector<int>& speedChoices();

  // The editor's rows for the device's most points per cruise: at most 32,
  // none for 0.
  static int rowCount(uint32_t maxPresetNumPerCruise);

  // The rows as the editor opens them: all at no preset, 5 s and speed 1;
  // when a cruise is given, row k takes its point k where the cruise has one,
  // each list keeping its starting setting for a value it does not offer
  // (presetChoices are the preset numbers the channel offers).
  static std::vector<Row> startingRows(int rowCount, const device::CruiseAtom* cruise,
                                       const std::vector<int>& presetChoices);

  // The cruise made of the name and the rows, in row order.
  static device::CruiseAtom build(int channel, const std::string& name, const std::vector<Row>& rows,
                                  int cruiseNumber);

  // The number a cruise built in the editor carries: the row it modifies,
  // or, for a new cruise, the count of the channel's cruises that the frame
  // holds.
  static int cruiseNumber(bool modify, int row, int channelCruiseCount);
};

}  // namespace configure
