#pragma once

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

  static Buttons Add(QWidget* panel, const char* confirmKey, const char* cancelKey);
};
