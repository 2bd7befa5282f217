/*
 * Builds the covering panel, its button band and the scrolled body in coordinates that grow
 * upward, then hands out row positions counted from the top of the body. The page owns the widgets
 * through the parent chain, while this object holds only guarded pointers to them.
 */
#include "configure/UserDialogPanel.h"

#include "configure/DialogBand.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseNSScrollView.h"

#include <algorithm>

UserDialogPanel::UserDialogPanel(QWidget* page, int tag, const char* confirmKey, const char* cancelKey,
                                 double bodyHeight) {
  const platform::Rect bounds = platform::ViewFrame::bounds(page);
  const double w = bounds.width;
  const double h = bounds.height;
  m_panel = new BaseView_UI({0, 0, w, h});
  m_panel->setTag(tag);
  m_panel->setBackgroundColor(0.93f, 0.91f, 0.88f);
  m_panel->setAutoFillBackground(true);
  platform::ViewFrame::addSubview(page, m_panel);
  // The band sits 30 points in from the sides and 5 below the top.
  auto* band = new QWidget;
  platform::ViewFrame::setFrame(band, {30, h - 5 - DialogBand::kHeight, w - 60, DialogBand::kHeight});
  platform::ViewFrame::addSubview(m_panel, band);
  const DialogBand::Buttons buttons = DialogBand::Add(band, confirmKey, cancelKey);
  m_confirm = buttons.confirm;
  m_cancel = buttons.cancel;
  const double visible = h - 75;
  BaseNSScrollView* scroll = BaseView_UI::AddBaseScrollViewToView({20, 10, w - 40, visible}, 0, false, m_panel);
  // A short form is stretched to the visible height so that its rows still start at the top.
  const double contentHeight = std::max(visible, bodyHeight);
  m_body = new BaseView_UI({0, 0, w - 55, contentHeight});
  if (scroll) {
    scroll->setDocumentView(m_body);
    // With upward coordinates the top of the body is its full height, not 0.
    scroll->scrollPoint({0, contentHeight});
  }
}

// A larger maximum would turn negative in the cast: 0xFFFFFFFF becomes 2147483647 instead of -1.
int32_t UserDialogPanel::lengthLimit(uint32_t max) {
  return static_cast<int32_t>(std::min<uint32_t>(max, 0x7FFFFFFF));
}

// In a body 240 high, row 0 has its foot at 190 and row 4 at 30.
double UserDialogPanel::rowY(int r) const {
  return platform::ViewFrame::bounds(m_body).height - 10 - kRowSpacing * (r + 1);
}

double UserDialogPanel::width() const { return platform::ViewFrame::bounds(m_body).width; }
