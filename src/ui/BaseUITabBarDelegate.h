#pragma once

class BaseNSTabBar;
class BaseUITabBarItem;

// The owner of a tab bar: told after every click on an item.
class BaseUITabBarDelegate {
 public:
  virtual ~BaseUITabBarDelegate() = default;
  virtual void tabBar(BaseNSTabBar* /*bar*/, BaseUITabBarItem* /*didSelectItem*/) {}
};
