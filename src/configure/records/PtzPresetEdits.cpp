/*
 * Pairs dialog rows with a channel's presets by position and writes through the pointers PtzLists
 * hands out, so the list itself changes.
 */
#include "configure/records/PtzPresetEdits.h"

#include "configure/records/PtzLists.h"

namespace configure {

void PtzPresetEdits::apply(PtzLists& lists, int channel, const std::vector<Row>& rows) {
  const auto presets = lists.GetChannelPresetAtomArray(channel);
  // Presets beyond the last row keep their name and flag.
  for (size_t r = 0; r < rows.size() && r < presets.size(); ++r) {
    presets[r]->setM_strPresetName(rows[r].name.toStdString());
    presets[r]->setM_bPresetEnable(rows[r].enable);
  }
}

}  // namespace configure
