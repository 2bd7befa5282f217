#pragma once

class BaseNSPageControl;

// The owner of a page control: told after every click on a dot.
class PAGE_CONTROL_DELEGATE {
 public:
  virtual ~PAGE_CONTROL_DELEGATE() = default;
  virtual void pageValueChange_Delegate(BaseNSPageControl* /*control*/) {}
};
