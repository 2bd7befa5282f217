#pragma once

#include "platform/Geometry.h"

class BaseNSButton;
class QWidget;

// The title band across the top of a configuration dialog panel, as wide
// as the panel, with its two buttons at the right (the confirming one first).
class DialogBand {
 public:
  static constexpr double kHeight = 50;

  struct Buttons {
    BaseNSButton* confirm = nullptr;
    BaseNSButton* cancel = nullptr;
  };

  // Where a band lies in its panel when it is not the panel's full top:
  // the band's rectangle and how far its buttons sit above its bottom.
  struct Place {
    platform::Rect band;
    double buttonLift = 5;
  };

  static Buttons Add(QWidget* panel, const char* confirmKey, const char* cancelKey);
  static Buttons Add(QWidget* panel, const Place& place, const char* confirmKey, const char* cancelKey);
};
