/*
 * Covers a panel with one background image view, sized from the panel's bounds when
 * SetupEdgeBackground runs; the base constructor must have set the frame by then.
 */
#include "ui/BaseSkinBgView.h"

#include "platform/ImageRegistry.h"
#include "platform/ImageView.h"
#include "platform/ViewFrame.h"

BaseSkinBgView::BaseSkinBgView(const platform::Rect& frame, bool bHaveEdge) : BaseView_UI(frame) {
  SetupEdgeBackground(bHaveEdge);
}

void BaseSkinBgView::SetupEdgeBackground(bool edged) {
  const platform::Rect bounds = platform::ViewFrame::bounds(this);
  // Frames start at the bottom, so shortening this one frees the strip at the top.
  const double height = edged ? bounds.height - 10 : bounds.height;
  auto image = platform::ImageRegistry::freshNamed(QStringLiteral("dialog_bg2"), QStringLiteral("png"));
  m_pBGImageView = AddImageViewToView({0, 0, bounds.width, height}, std::move(image), 0, this);
}
