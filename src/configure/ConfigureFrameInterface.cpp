/*
 * Serves one channel's presets and cruises from the frame's PTZ lists, as the objects themselves
 * or as combo entries. The combo versions are built from the pointer versions, so both give the
 * same entries in the same order.
 */
#include "configure/ConfigureFrameInterface.h"

#include "configure/records/PtzLists.h"

std::vector<device::PresetAtom*> ConfigureFrameInterface::GetChannelPresetAtomArray(int channel) {
  return ptzLists().GetChannelPresetAtomArray(channel);
}

ComboItemArray ConfigureFrameInterface::GetChannelPresetArray(int channel) {
  ComboItemArray items;
  for (const auto* preset : GetChannelPresetAtomArray(channel)) {
    // The entry carries the preset's own index, not its position in the list.
    items.append(ComboItem::make(QString::fromStdString(preset->m_strPresetName()), preset->m_iPresetIndex()));
  }
  return items;
}

std::vector<device::CruiseAtom*> ConfigureFrameInterface::GetChannelCruiseAtomArray(int channel) {
  return ptzLists().GetChannelCruiseAtomArray(channel);
}

ComboItemArray ConfigureFrameInterface::GetChannelCruiseArray(int channel) {
  ComboItemArray items;
  for (const auto* cruise : GetChannelCruiseAtomArray(channel)) {
    items.append(ComboItem::make(QString::fromStdString(cruise->m_strCrusieName()), cruise->m_iCruiseIndex()));
  }
  return items;
}
