/*
 * Lays out tab items in a row and keeps the selection among them. setItems makes the bar the
 * delegate of its items, so a press on one comes back through didSelectItem, which updates the
 * selection and then tells the bar's own delegate. The selection is not stored here; it is read
 * from the items. The list holds QPointers, so the loops skip items destroyed elsewhere.
 */
#include "ui/BaseNSTabBar.h"

#include "platform/ViewFrame.h"
#include "ui/GlobalFunctions.h"

using platform::ViewFrame;

namespace {
constexpr double kTabWidth = 130;
constexpr double kWideGap = 20;
}  // namespace

BaseNSTabBar::BaseNSTabBar(const platform::Rect& frame) {
  ViewFrame::setFrame(this, frame);
  auto image = GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_title"));
  m_background = new platform::ImageView;
  ViewFrame::setFrame(m_background, {0, 0, frame.width, frame.height});
  // The band fills the bar: at the image's own height it left the titles of
  // a taller bar half below it, white on the page.
  if (image) m_background->setImageSize(QSizeF(frame.width, frame.height));
  m_background->setImage(std::move(image));
  ViewFrame::addSubview(this, m_background);
}

BaseNSTabBar::~BaseNSTabBar() {
  // Child widgets are deleted by the QWidget base destructor, after this part of the bar is gone,
  // so the items must lose their pointer to it first.
  for (const auto& item : m_pItemArray) {
    if (item) item->setDelegate(nullptr);
  }
}

QList<platform::Rect> BaseNSTabBar::tabFrames(int n, double W, double H) {
  QList<platform::Rect> frames;
  if (n <= 0) return frames;
  // The gap when the spare width is shared evenly. For three tabs, 450 wide gives gaps of 15. 700
  // wide would give 77.5, so gaps become 20 and the margin 115, with the first tab at 135. 300
  // wide gives -22.5, so the tabs shrink to 100 and touch.
  const double g = (W - kTabWidth * n) / (n + 1);
  double width = kTabWidth, gap = g, margin = 0;
  if (g > kWideGap) {
    gap = kWideGap;
    margin = (W - kTabWidth * n - kWideGap * (n + 1)) / 2;
  } else if (g < 0) {
    width = W / n;
    gap = 0;
  }
  for (int i = 0; i < n; ++i) frames.append({margin + (i + 1) * gap + i * width, 10, width, H - 20});
  return frames;
}

void BaseNSTabBar::setItems(const QList<BaseUITabBarItem*>& items) {
  for (const auto& old : m_pItemArray) {
    if (old) ViewFrame::removeFromSuperview(old);
  }
  m_pItemArray.clear();
  const platform::Rect bounds = ViewFrame::bounds(this);
  const QList<platform::Rect> frames = tabFrames(int(items.size()), bounds.width, bounds.height);
  for (qsizetype i = 0; i < items.size(); ++i) {
    BaseUITabBarItem* item = items[i];
    // A null entry is not kept but still uses up its place, since the frames were computed for the
    // full count.
    if (!item) continue;
    ViewFrame::addSubview(this, item);
    item->setNewFrame(frames[i]);
    item->setDelegate(this);
    m_pItemArray.append(item);
  }
}

BaseUITabBarItem* BaseNSTabBar::selectedItem() const {
  for (const auto& item : m_pItemArray) {
    if (item && item->GetSelect()) return item;
  }
  return nullptr;
}

// Null, or an item that is not in the bar, clears the selection.
void BaseNSTabBar::setSelectedItem(BaseUITabBarItem* selected) {
  for (const auto& item : m_pItemArray) {
    if (item) item->SetSelect(item == selected);
  }
}

// With duplicate tags the leftmost item wins.
BaseUITabBarItem* BaseNSTabBar::getItem(int32_t tag) const {
  for (const auto& item : m_pItemArray) {
    if (item && item->tag() == tag) return item;
  }
  return nullptr;
}

void BaseNSTabBar::didSelectItem(BaseUITabBarItem* item) {
  // Selecting first lets the delegate read the new selectedItem.
  setSelectedItem(item);
  if (m_delegate) m_delegate->tabBar(this, item);
}
