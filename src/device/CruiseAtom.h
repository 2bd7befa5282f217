/*
 * A plain value for one cruise: numbers, a name and the preset list, stored and returned as given
 * with no checks.
 */
#pragma once

#include <string>
#include <vector>

#include "device/PresetAtom.h"

namespace device {

// One PTZ cruise with its points in order.
class CruiseAtom {
 public:
  int m_iCruiseIndex() const { return m_cruiseIndex; }
  // Held apart from the array: filling or replacing m_PresetArray leaves this number as it was, so
  // a caller that changes one sets the other too if they are to agree.
  int m_iPrsetsNumInCrusie() const { return m_presetsNum; }
  int m_iCruiseInChannel() const { return m_cruiseInChannel; }
  int m_iIndexInArray() const { return m_indexInArray; }
  const std::string& m_strCrusieName() const { return m_cruiseName; }
  const std::vector<PresetAtom>& m_PresetArray() const { return m_presets; }
  std::vector<PresetAtom>& m_PresetArray() { return m_presets; }

  void setM_iCruiseIndex(int v) { m_cruiseIndex = v; }
  void setM_iPrsetsNumInCrusie(int v) { m_presetsNum = v; }
  void setM_iCruiseInChannel(int v) { m_cruiseInChannel = v; }
  void setM_iIndexInArray(int v) { m_indexInArray = v; }
  void setM_strCrusieName(std::string v) { m_cruiseName = std::move(v); }
  void setM_PresetArray(std::vector<PresetAtom> v) { m_presets = std::move(v); }

  // Compares member by member, so the same presets in another order, or an equal cruise at another
  // array index, count as different.
  bool operator==(const CruiseAtom&) const = default;

 private:
  int m_cruiseIndex = 0;
  int m_presetsNum = 0;
  int m_cruiseInChannel = 0;
  int m_indexInArray = 0;
  std::string m_cruiseName;
  std::vector<PresetAtom> m_presets;
};

}  // namespace device
