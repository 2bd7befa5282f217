/*
 * Builds the preview dialog: it tags the view, adds the band with its one button and puts an empty
 * container below for the tile.
 */
#include "configure/CruisePreviewDialog.h"

#include "configure/CruiseDialogStyle.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"

CruisePreviewDialog::CruisePreviewDialog(const platform::Rect& frame) : BaseSkinBgView(frame, false) {
  setTag(kViewTag);
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  m_return = DialogBand::Add(this, {"Configure_PTZ_Advanced_Cruise_Preview_Return"}, CruiseDialogStyle::kBand)[0];
  m_tileContainer = new QWidget;
  // The container starts 20 points up and ends 10 below the band.
  const double height = std::max(0.0, bounds.height - CruiseDialogStyle::kBandHeight - 30);
  platform::ViewFrame::setFrame(m_tileContainer, {20, 20, std::max(0.0, bounds.width - 40), height});
  platform::ViewFrame::addSubview(this, m_tileContainer);
}
