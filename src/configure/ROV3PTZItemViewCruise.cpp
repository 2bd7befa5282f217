// The cruise dialogs on the PTZ page: the cruise list of a channel, its
// editor and the cruise preview, opened from the cruise set buttons of the
// advanced table and shown in the page's dialog layers.
#include "configure/ROV3PTZItemView.h"

#include "configure/CruiseEditorDialog.h"
#include "configure/CruiseListDialog.h"
#include "configure/CruisePreviewDialog.h"
#include "configure/CruiseDialogs.h"

#include "platform/ViewFrame.h"

void ROV3PTZItemView::InitCruiseUI(int channel) {
  if (channel < 0 || channel >= advancedChannelCount()) return;
  m_iPresetSetChannel = channel;
  m_cruise->InitCruiseUI(channel);
}

void ROV3PTZItemView::OnRequesetPreviewResult(bool result) { m_cruise->OnRequesetPreviewResult(result); }

ROV3PTZItemView::Layer& ROV3PTZItemView::layerOf(CruiseDialogHost::Layer layer) {
  switch (layer) {
    case CruiseDialogHost::Layer::List: return m_list;
    case CruiseDialogHost::Layer::Editor: return m_editor;
    case CruiseDialogHost::Layer::Preview: break;
  }
  return m_preview;
}

void ROV3PTZItemView::ShowCruiseDialog(CruiseDialogHost::Layer layer, BaseSkinBgView* dialog,
                                       std::function<void()> onEnd) {
  if (!dialog) return;
  if (layer == CruiseDialogHost::Layer::Preview) {
    // The tile of the preview dialog on show goes with it.
    ReleasePlayer();
    dialog->setTag(kCruisePreviewViewTag);
  }
  Layer& target = layerOf(layer);
  placeDialog(target, dialog, std::move(onEnd));
  target.cruise = true;
}

void ROV3PTZItemView::CloseCruiseDialog(CruiseDialogHost::Layer layer) {
  // Only the cruise dialogs' own: a preset dialog in the layer stays.
  Layer& target = layerOf(layer);
  if (target.cruise) closeLayer(target);
}

void ROV3PTZItemView::ShowCruisePreviewTile(QWidget* container, int channel) {
  if (!container) return;
  m_iPresetSetChannel = channel;
  const platform::Rect bounds = platform::ViewFrame::bounds(container);
  InitPlayerUI({0, 0, bounds.width, bounds.height}, false, container);
}

void ROV3PTZItemView::ReleaseCruisePreviewTile() { ReleasePlayer(); }
