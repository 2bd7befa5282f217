/*
 * Lays out the track dialog from the header down: the two buttons, the channel row, then the area
 * left for the preview tile, whose frame goes back to the caller. Later calls switch the dialog
 * between idle and recording, and detachCombo cuts the channel list off from the page's delegate.
 */
#include "configure/PtzTrackDialog.h"

#include "configure/PtzDialogStyle.h"
#include "configure/PtzTableParts.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSComboBox.h"
#include "ui/GlobalFunctions.h"

PtzTrackDialog::PtzTrackDialog(const platform::Rect& frame) : BaseSkinBgView(frame) { setTag(kViewTag); }

platform::Rect PtzTrackDialog::build(const ComboItemArray& channels, int channel, COMBOBOXNOTIFY* delegate) {
  const double w = platform::ViewFrame::bounds(this).width;
  const double top = PtzDialogStyle::addHeader(this, QString());
  m_return =
      PtzDialogStyle::addButton(this, 30, GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_Track_Return"));
  m_record =
      PtzDialogStyle::addButton(this, 130, GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_Track_StartRecord"),
                                120, "serverlist_edit_btn_back_90");
  const double rh = PtzTableParts::kRowHeight;
  const double y = top - rh;
  AddLableToView({20, y, 120, rh}, GlobalFunctions::GetLocalString("Configure_PTZ_Advanced_Track_Channel"), 0, this);
  m_channel = AddComboToView({150, y, 120, rh}, channels, 0, kChannelTag, this);
  if (m_channel) {
    m_channel->SetIntVale(channel);
    m_channel->setDelegate(delegate);
  }
  // Y grows upwards: the tile starts at 20 and ends at 20 + (y - 30) = y - 10, leaving 10 points
  // under the channel row.
  return {20, 20, w - 40, y - 30};
}

void PtzTrackDialog::showRecording(bool recording) {
  if (m_record) {
    m_record->setTitle(GlobalFunctions::GetLocalString(recording ? "Configure_PTZ_Advanced_Track_StopRecord"
                                                                 : "Configure_PTZ_Advanced_Track_StartRecord"));
  }
  // The channel stays fixed while recording and can be chosen again afterwards.
  if (m_channel) m_channel->SetEnable(!recording);
}

void PtzTrackDialog::detachCombo() {
  if (!m_channel) return;
  m_channel->closePopOver();
  m_channel->setDelegate(nullptr);
}
