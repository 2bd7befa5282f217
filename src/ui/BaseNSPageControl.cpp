/*
 * Lays out a row of dot buttons and marks the current page by swapping their images. Dots start
 * with the inactive image, so setdisplayedPage has to follow SetPages before one is marked. A
 * click takes the same route and then calls the delegate.
 */
#include "ui/BaseNSPageControl.h"

#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/GlobalFunctions.h"

using platform::ViewFrame;

BaseNSPageControl::BaseNSPageControl(const platform::Rect& frame) {
  ViewFrame::setFrame(this, frame);
  m_activeImage = GlobalFunctions::GetImage(QStringLiteral("page_on"));
  m_inactiveImage = GlobalFunctions::GetImage(QStringLiteral("page_off"));
}

// Children come in the order they were added, which updateDots relies on to match position and
// page.
QList<BaseNSButton*> BaseNSPageControl::dots() const {
  QList<BaseNSButton*> result;
  for (QObject* child : children()) {
    if (auto* dot = qobject_cast<BaseNSButton*>(child)) result.append(dot);
  }
  return result;
}

void BaseNSPageControl::SetPages(int32_t n) {
  if (n <= 0) {
    m_numberOfPages = 0;
    return;
  }
  const double w = ViewFrame::bounds(this).width;
  for (int32_t i = 0; i < n; ++i) {
    // Three dots in a width of 100 start at 50 - 24 = 26, then 42 and 58.
    auto* dot = new BaseNSButton({w / 2 - kDotSide / 2 * n + kDotSide * i, 0, kDotSide, kDotSide}, QString(),
                                 m_inactiveImage, nullptr, kDotTagBase + i);
    connect(dot, &QAbstractButton::clicked, this, [this, dot] { pageValueChange(dot); });
    ViewFrame::addSubview(this, dot);
  }
  m_numberOfPages = n;
}

void BaseNSPageControl::setdisplayedPage(int32_t page) {
  // Showing the current page again leaves m_lastPage alone, but the dots are still refreshed.
  if (page != m_currentPage) {
    m_lastPage = m_currentPage;
    m_currentPage = page;
    m_displayedPage = page;
  }
  updateDots();
}

void BaseNSPageControl::updateDots() {
  const QSizeF size = m_activeImage ? m_activeImage->size() : QSizeF(kDotSide, kDotSide);
  int32_t position = 0;
  for (BaseNSButton* dot : dots()) {
    const platform::Rect f = ViewFrame::frame(dot);
    ViewFrame::setFrame(dot, {f.x, f.y, size.width(), size.height()});
    dot->setImage(position == m_currentPage ? m_activeImage : m_inactiveImage);
    ++position;
  }
}

void BaseNSPageControl::pageValueChange(BaseNSButton* dot) {
  if (!dot) return;
  // Tag 102 means page 2.
  setdisplayedPage(dot->tag() - kDotTagBase);
  if (m_delegate) m_delegate->pageValueChange_Delegate(this);
}
