// The cruise operations of the PTZ page: the cruise list of a channel, its
// editor and the cruise preview, opened from the cruise set buttons of the
// advanced table.
#include "configure/ROV3PTZItemView.h"

#include "configure/records/ConfigureLog.h"

void ROV3PTZItemView::InitCruiseUI(int channel) {
  if (channel < 0 || channel >= advancedChannelCount()) return;
  m_iPresetSetChannel = channel;
  qCInfo(lcConfigure) << "cruise list of channel" << channel << "not available yet";
}

void ROV3PTZItemView::OnRequesetPreviewResult(bool /*result*/) {}
