/*
 * Carries a preset or cruise point as a plain value that can be copied and compared; the setters
 * store what they get without checking ranges.
 */
#pragma once

#include <string>

namespace device {

// One PTZ preset, or one point of a cruise.
class PresetAtom {
 public:
  int m_iPresetIndex() const { return m_presetIndex; }
  int m_iWellSpeed() const { return m_wellSpeed; }
  int m_iWellTime() const { return m_wellTime; }
  int m_iPresetInChannel() const { return m_presetInChannel; }
  int m_iPresetInCruise() const { return m_presetInCruise; }
  // The reference lasts only as long as this object, and a later setter call changes the text
  // behind it.
  const std::string& m_strPresetName() const { return m_presetName; }
  bool m_bPresetEnable() const { return m_presetEnable; }

  void setM_iPresetIndex(int v) { m_presetIndex = v; }
  void setM_iWellSpeed(int v) { m_wellSpeed = v; }
  void setM_iWellTime(int v) { m_wellTime = v; }
  void setM_iPresetInChannel(int v) { m_presetInChannel = v; }
  void setM_iPresetInCruise(int v) { m_presetInCruise = v; }
  // Taken by value and moved, so a temporary string is not copied.
  void setM_strPresetName(std::string v) { m_presetName = std::move(v); }
  void setM_bPresetEnable(bool v) { m_presetEnable = v; }

  // Compares all seven fields, the name included; a field added later joins in by itself.
  bool operator==(const PresetAtom&) const = default;

 private:
  int m_presetIndex = 0;
  int m_wellSpeed = 0;
  int m_wellTime = 0;
  int m_presetInChannel = 0;
  int m_presetInCruise = 0;
  std::string m_presetName;
  bool m_presetEnable = false;
};

}  // namespace device
