#pragma once

class BaseUITabBarItem;

// Told by a tab item when the mouse goes down in it (the tab bar).
class BaseUITabBarItemDelegate {
 public:
  virtual ~BaseUITabBarItemDelegate() = default;
  virtual void didSelectItem(BaseUITabBarItem* /*item*/) {}
};
