#pragma once

#include <QString>

#include "platform/Geometry.h"

class BaseNSButton;
class BaseNSLable;
class QWidget;

// The common top of the cruise dialogs: the title image across the top,
// buttons of 90 x 30 points from the right edge of that band, the title
// under it and a separator; content starts below kContentTop from the top.
class CruiseDialogStyle {
 public:
  static constexpr double kBandHeight = 44;
  static constexpr double kButtonWidth = 90;
  static constexpr double kButtonHeight = 30;
  static constexpr double kContentTop = 96;
  static constexpr double kRowHeight = 36;

  static void addTitleBand(QWidget* dialog);
  // The button at the given place from the right (0 the rightmost) in the
  // title band, with the localised text of the key.
  static BaseNSButton* addBandButton(QWidget* dialog, int placeFromRight, const char* key);
  // The title under the band and the separator under the title.
  static BaseNSLable* addTitle(QWidget* dialog, const QString& text);
  // A light, bold button of the dialogs anywhere.
  static BaseNSButton* addButton(QWidget* parent, const platform::Rect& frame, const char* key);
  static QString text(const char* key);
};
