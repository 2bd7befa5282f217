#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

#include "platform/Geometry.h"
#include "platform/ImageView.h"
#include "ui/BaseUITabBarDelegate.h"
#include "ui/BaseUITabBarItem.h"
#include "ui/BaseUITabBarItemDelegate.h"

// A row of tabs over a band that fills the bar, one of them selected. A
// click on a tab selects it and tells the delegate, also for the tab already
// selected; setSelectedItem from code is silent.
class BaseNSTabBar : public QWidget, public BaseUITabBarItemDelegate {
  Q_OBJECT
 public:
  explicit BaseNSTabBar(const platform::Rect& frame);
  ~BaseNSTabBar() override;

  // Lays out, adds and keeps the items in order (the bar owns them).
  void setItems(const QList<BaseUITabBarItem*>& items);
  const QList<QPointer<BaseUITabBarItem>>& items() const { return m_pItemArray; }
  BaseUITabBarItem* selectedItem() const;
  void setSelectedItem(BaseUITabBarItem* item);
  BaseUITabBarItem* getItem(int32_t tag) const;
  void didSelectItem(BaseUITabBarItem* item) override;
  BaseUITabBarDelegate* delegate() const { return m_delegate; }
  void setDelegate(BaseUITabBarDelegate* delegate) { m_delegate = delegate; }

  // The frames of n tabs in a bar of the given size (none for n of 0 or less).
  static QList<platform::Rect> tabFrames(int n, double width, double height);

 private:
  QList<QPointer<BaseUITabBarItem>> m_pItemArray;
  BaseUITabBarDelegate* m_delegate = nullptr;
  QPointer<platform::ImageView> m_background;
};
