#pragma once

class QWidget;

// How a page's control shows that the recorder never delivered its item:
// empty (a text field or choice without text, a switch without its image,
// a check box in its "checkunable" look) and taking no input, so that no
// value the client made up passes for the recorder's. restore() gives the
// control back the input it took before; the page then shows the value it
// read.
class UnreadControl {
 public:
  // What the control took before it was shown as not read.
  struct Before {
    bool enabled = true;
    // A choice's key, a check box's presses, a switch's image.
    bool own = true;
  };

  static Before show(QWidget* control);
  static void restore(QWidget* control, const Before& before);
};
