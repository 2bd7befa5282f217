#pragma once

#include <initializer_list>
#include <vector>

class BaseNSButton;
class QWidget;

// The title band across the top of a configuration dialog panel with its
// buttons at the right (the confirming one first). By default the band is
// as wide as the panel and lies at its very top.
class DialogBand {
 public:
  static constexpr double kHeight = 50;

  // Where a band and its buttons stand: the band's height and its distance
  // from the panel's sides and top; the buttons' height and their distance
  // from the band's bottom edge, and the rightmost button's distance from
  // the band's right end; buttons are 90 points wide, 100 points apart.
  struct Layout {
    double height = kHeight;
    double buttonHeight = 31;
    double buttonTop = 5;
    double rightInset = 105;
    double sideInset = 0;
    double topInset = 0;
  };

  struct Buttons {
    BaseNSButton* confirm = nullptr;
    BaseNSButton* cancel = nullptr;
  };

  static Buttons Add(QWidget* panel, const char* confirmKey, const char* cancelKey);
  static Buttons Add(QWidget* panel, const Layout& layout, const char* confirmKey, const char* cancelKey);
  // A band of the layout with a button for each key, the keys listed from
  // the right; the buttons in the same order.
  static std::vector<BaseNSButton*> Add(QWidget* panel, std::initializer_list<const char*> keysFromRight,
                                        const Layout& layout);

 private:
  static void addBand(QWidget* panel, const Layout& layout);
  static BaseNSButton* addButton(QWidget* panel, const Layout& layout, int placeFromRight, const char* key);
};
