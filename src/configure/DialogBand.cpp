/*
 * Draws a dialog's title band and sets its buttons from the right end leftwards. Each Add() form
 * first lays the band image and then the buttons, so that these stack above it. The places come
 * from the panel's bounds at the time of the call.
 */
#include "configure/DialogBand.h"

#include "platform/Fonts.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"

namespace {
constexpr double kBandButtonWidth = 90;
constexpr double kBandButtonStep = 100;

// The band's bottom edge in the panel (frames count from the bottom up).
double bandBottom(QWidget* panel, const DialogBand::Layout& layout) {
  return platform::ViewFrame::bounds(panel).height - layout.topInset - layout.height;
}
}  // namespace

DialogBand::Buttons DialogBand::Add(QWidget* panel, const char* confirmKey, const char* cancelKey) {
  return Add(panel, Layout{}, confirmKey, cancelKey);
}

DialogBand::Buttons DialogBand::Add(QWidget* panel, const Layout& layout, const char* confirmKey,
                                    const char* cancelKey) {
  addBand(panel, layout);
  // Cancel takes the rightmost place, 0, and the confirming button place 1 to its left.
  BaseNSButton* confirm = addButton(panel, layout, 1, confirmKey);
  return {confirm, addButton(panel, layout, 0, cancelKey)};
}

std::vector<BaseNSButton*> DialogBand::Add(QWidget* panel, std::initializer_list<const char*> keysFromRight,
                                           const Layout& layout) {
  addBand(panel, layout);
  std::vector<BaseNSButton*> buttons;
  for (const char* key : keysFromRight) {
    // The count so far is the next place from the right. A null button is kept too, so the
    // result's indexes match the keys.
    buttons.push_back(addButton(panel, layout, static_cast<int>(buttons.size()), key));
  }
  return buttons;
}

void DialogBand::addBand(QWidget* panel, const Layout& layout) {
  const platform::Rect bounds = platform::ViewFrame::bounds(panel);
  BaseView_UI::AddImageViewToView(
      {layout.sideInset, bandBottom(panel, layout), bounds.width - 2 * layout.sideInset, layout.height},
      GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_title")), 0, panel);
}

BaseNSButton* DialogBand::addButton(QWidget* panel, const Layout& layout, int placeFromRight, const char* key) {
  const platform::Rect bounds = platform::ViewFrame::bounds(panel);
  // In a panel 500 wide with the default layout, place 0 starts at 395 and place 1 at 295. Buttons
  // 90 wide thus stand 10 apart, with 15 points free at the right.
  const double x = bounds.width - layout.sideInset - layout.rightInset - placeFromRight * kBandButtonStep;
  BaseNSButton* b = BaseView_UI::AddButtonToView(
      {x, bandBottom(panel, layout) + layout.buttonTop, kBandButtonWidth, layout.buttonHeight},
      GlobalFunctions::GetLocalString(QLatin1String(key)),
      GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_btn_back")), nullptr, 0, panel);
  if (b) {
    b->setTextColor(QColor::fromRgbF(0.855f, 0.855f, 0.855f));
    b->setFont(platform::Fonts::boldSystemFont());
  }
  return b;
}
