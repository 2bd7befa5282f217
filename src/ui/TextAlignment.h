#pragma once

#include <Qt>

// The text alignment codes of the controls: 0 left, 1 right, 2 centred.
class TextAlignment {
 public:
  static Qt::Alignment fromCode(int code) {
    switch (code) {
      case 1: return Qt::AlignRight;
      case 2: return Qt::AlignHCenter;
      default: return Qt::AlignLeft;
    }
  }
};
