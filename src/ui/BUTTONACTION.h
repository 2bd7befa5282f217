#pragma once

class BaseActionButton;

// The owner of press-and-hold buttons: told when the mouse button goes down
// on one and when it comes up again, wherever the pointer then is.
class BUTTONACTION {
 public:
  virtual ~BUTTONACTION() = default;
  virtual void button_MouseDown(BaseActionButton* /*button*/) {}
  virtual void button_MouseUp(BaseActionButton* /*button*/) {}
};
