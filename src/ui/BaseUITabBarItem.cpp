/*
 * One tab with a title, an icon and a highlight behind them. The child views exist only after
 * setNewFrame, which rebuilds them on each call; until then the item just holds its title, image
 * and state. A left press does not select anything here: it goes to the delegate, which is
 * expected to call SetSelect.
 */
#include "ui/BaseUITabBarItem.h"

#include <QMouseEvent>

#include "platform/Fonts.h"
#include "platform/ViewFrame.h"
#include "platform/ViewTag.h"
#include "ui/GlobalFunctions.h"

using platform::ViewFrame;

BaseUITabBarItem::BaseUITabBarItem(const QString& title, std::shared_ptr<platform::NamedImage> image, int32_t tag)
    : m_strTitle(title), m_strImage(std::move(image)) {
  // A provisional size that setNewFrame replaces.
  ViewFrame::setFrame(this, {0, 0, 200, 100});
  setTag(tag);
}

int32_t BaseUITabBarItem::tag() const { return platform::ViewTag::tag(this); }

void BaseUITabBarItem::setTag(int32_t tag) { platform::ViewTag::setTag(this, tag); }

// Runs before each rebuild, so that a second layout does not leave the old views under the new
// ones.
void BaseUITabBarItem::clearSubviews() {
  for (QWidget* view : {static_cast<QWidget*>(m_pSelectImageView), static_cast<QWidget*>(m_pTitleLable),
                        static_cast<QWidget*>(m_pImageView)}) {
    if (view) ViewFrame::removeFromSuperview(view);
  }
}

void BaseUITabBarItem::setNewFrame(const platform::Rect& frame) {
  ViewFrame::setFrame(this, frame);
  clearSubviews();
  const double w = frame.width, h = frame.height;
  m_pSelectImageView = new platform::ImageView;
  // Reaches 25 points above the item; Qt clips a child to its parent, so only the lower part of
  // the image is seen.
  ViewFrame::setFrame(m_pSelectImageView, {0, 0, w, h + 25});
  m_pSelectImageView->setImage(GlobalFunctions::GetImage(QStringLiteral("tab_item_push")));
  // Carries over a selection made before this layout.
  m_pSelectImageView->setVisible(m_bSelect);
  ViewFrame::addSubview(this, m_pSelectImageView);

  m_pTitleLable = new BaseNSLable({0, 0, w, 15});
  m_pTitleLable->setStringValue(m_strTitle);
  m_pTitleLable->setTextColor(Qt::white);
  m_pTitleLable->setAlignment(2);
  m_pTitleLable->setFont(platform::Fonts::systemFont(0.8));
  // Lets a press on the title fall through to the item.
  m_pTitleLable->setAttribute(Qt::WA_TransparentForMouseEvents);
  ViewFrame::addSubview(this, m_pTitleLable);

  // The icon is a square above the 15 point title. An item of 130 by 80 gets one of 65, starting
  // at 32.5 from the left.
  const double s = h - 15;
  m_pImageView = new platform::ImageView;
  ViewFrame::setFrame(m_pImageView, {(w - s) / 2, 15, s, s});
  m_pImageView->setImage(m_strImage);
  ViewFrame::addSubview(this, m_pImageView);
}

void BaseUITabBarItem::SetSelect(bool select) {
  m_bSelect = select;
  // Before the first layout there is no highlight view, so only the flag is kept and setNewFrame
  // applies it.
  if (m_pSelectImageView) m_pSelectImageView->setVisible(select);
}

void BaseUITabBarItem::mousePressEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::LeftButton && m_delegate) m_delegate->didSelectItem(this);
}
