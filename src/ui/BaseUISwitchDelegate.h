#pragma once

// The owner of a switch: told after every setOn, from a click or from code.
class BaseUISwitchDelegate {
 public:
  virtual ~BaseUISwitchDelegate() = default;
  virtual void BaseUISwitchDelegate_StateChange() {}
};
