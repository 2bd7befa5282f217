/*
 * Builds the controls for choosing a channel and a preset and hands back the room left under them
 * for the preview. Both combos report to the delegate given to build, and detachCombos cuts that
 * tie again.
 */
#include "configure/PtzPresetSetDialog.h"

#include "configure/PtzDialogStyle.h"
#include "configure/PtzTableParts.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSComboBox.h"
#include "ui/GlobalFunctions.h"

PtzPresetSetDialog::PtzPresetSetDialog(const platform::Rect& frame) : BaseSkinBgView(frame) { setTag(kViewTag); }

platform::Rect PtzPresetSetDialog::build(const ComboItemArray& channels, int channel, const ComboItemArray& presets,
                                         int presetIndex, COMBOBOXNOTIFY* delegate) {
  const double w = platform::ViewFrame::bounds(this).width;
  const double top =
      PtzDialogStyle::addHeader(this, GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_PresetSet_Title"));
  m_save =
      PtzDialogStyle::addButton(this, 130, GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_PresetSet_Save"));
  m_cancel =
      PtzDialogStyle::addButton(this, 30, GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_PresetSet_Cancel"));
  const double rh = PtzTableParts::kRowHeight;
  // y grows upwards, so the row's lower edge lies one row height under the header.
  const double y = top - rh;
  AddLableToView({20, y, 120, rh}, GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_PresetSet_Channel"), 0,
                 this);
  m_channel = AddComboToView({150, y, 120, rh}, channels, 0, kChannelTag, this);
  if (m_channel) {
    // The value is set before the delegate is attached, so showing the initial choice cannot reach
    // the delegate as if the user had made it.
    m_channel->SetIntVale(channel);
    m_channel->setDelegate(delegate);
  }
  AddLableToView({300, y, 120, rh}, GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_PresetSet_Index"), 0,
                 this);
  m_index = AddComboToView({430, y, 200, rh}, presets, 0, kIndexTag, this);
  if (m_index) {
    m_index->SetIntVale(presetIndex);
    m_index->setDelegate(delegate);
  }
  // The tile ends 10 points under the combos: with y = 265 it is 235 high and reaches from 20 to
  // 255.
  return {20, 20, w - 40, y - 30};
}

// Combos already destroyed are skipped, so this may be called at any time, also before build or
// twice.
void PtzPresetSetDialog::detachCombos() {
  for (BaseNSComboBox* combo : {m_channel.data(), m_index.data()}) {
    if (!combo) continue;
    combo->closePopOver();
    combo->setDelegate(nullptr);
  }
}
