/*
 * Holds the fixed table of PTZ keys and answers lookups by tag. A key found with Find goes on to
 * Index for the number sent with the command and to SliderValue for the number logged; both pick
 * the slider by the key's IndexSource.
 */
#include "live/PtzKeys.h"

#include "device/PtzCommand.h"

using device::PtzCommand;

const std::vector<PtzKeys::Key>& PtzKeys::All() {
  // Built on the first call and never changed afterwards, so pointers into it stay valid until the
  // program ends.
  static const std::vector<Key> keys = {
      {1600, "ptz_up.png", PtzCommand::Up, IndexSource::None, true, false},
      {1601, "ptz_left_up.png", PtzCommand::LeftUp, IndexSource::None, true, true},
      {1602, "ptz_right_up.png", PtzCommand::RightUp, IndexSource::None, true, true},
      {1603, "ptz_left.png", PtzCommand::Left, IndexSource::None, true, false},
      {1604, "ptz_stop.png", PtzCommand::Stop, IndexSource::None, false, false},
      {1605, "ptz_right.png", PtzCommand::Right, IndexSource::None, true, false},
      {1606, "ptz_left_down.png", PtzCommand::LeftDown, IndexSource::None, true, true},
      {1607, "ptz_right_down.png", PtzCommand::RightDown, IndexSource::None, true, true},
      {1608, "ptz_down.png", PtzCommand::Down, IndexSource::None, true, false},
      {1609, "add.png", PtzCommand::FocusAdd, IndexSource::None, true, false},
      {1610, "sub.png", PtzCommand::FocusSub, IndexSource::None, true, false},
      {1611, "add.png", PtzCommand::ZoomAdd, IndexSource::None, true, false},
      {1612, "sub.png", PtzCommand::ZoomSub, IndexSource::None, true, false},
      {1613, "add.png", PtzCommand::IrisAdd, IndexSource::None, true, false},
      {1614, "sub.png", PtzCommand::IrisSub, IndexSource::None, true, false},
      {1615, "preset_go.png", PtzCommand::GotoPreset, IndexSource::PresetSlider, false, false},
      {1616, "cruise_go.png", PtzCommand::RunCruise, IndexSource::CruiseSlider, false, false},
      {1617, "cruise_stop.png", PtzCommand::StopCruise, IndexSource::CruiseSlider, false, false},
  };
  return keys;
}

// Scans the table in order and returns null for a tag that no key has, so callers must test the
// result.
const PtzKeys::Key* PtzKeys::Find(int32_t tag) {
  for (const Key& key : All())
    if (key.tag == tag) return &key;
  return nullptr;
}

int32_t PtzKeys::SliderValue(const Key& key, int32_t presetValue, int32_t cruiseValue) {
  switch (key.index) {
    case IndexSource::PresetSlider: return presetValue;
    case IndexSource::CruiseSlider: return cruiseValue;
    case IndexSource::None: break;
  }
  return 0;
}

// Sliders count from 1 and the sent index from 0: a preset slider at 5 sends 4, while SliderValue
// still gives 5 for the log. A slider at 0 would give -1, the same as a key without a slider.
int32_t PtzKeys::Index(const Key& key, int32_t presetValue, int32_t cruiseValue) {
  if (key.index == IndexSource::None) return -1;
  return SliderValue(key, presetValue, cruiseValue) - 1;
}
