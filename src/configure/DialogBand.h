#pragma once

#include <initializer_list>
#include <vector>

class BaseNSButton;
class QWidget;

// The title band across the top of a configuration dialog panel, as wide
// as the panel, with its buttons at the right (the confirming one first).
class DialogBand {
 public:
  static constexpr double kHeight = 50;

  // Where a band's buttons stand: the band's height, the buttons' height
  // and their distance from the band's top, and the rightmost button's
  // distance from the panel's right edge; buttons are 90 points wide, 100
  // points apart.
  struct Layout {
    double height = kHeight;
    double buttonHeight = 31;
    double buttonTop = 5;
    double rightInset = 105;
  };

  struct Buttons {
    BaseNSButton* confirm = nullptr;
    BaseNSButton* cancel = nullptr;
  };

  static Buttons Add(QWidget* panel, const char* confirmKey, const char* cancelKey);
  // A band of the layout with a button for each key, the keys listed from
  // the right; the buttons in the same order.
  static std::vector<BaseNSButton*> Add(QWidget* panel, std::initializer_list<const char*> keysFromRight,
                                        const Layout& layout);

 private:
  static void addBand(QWidget* panel, const Layout& layout);
  static BaseNSButton* addButton(QWidget* panel, const Layout& layout, int placeFromRight, const char* key);
};
