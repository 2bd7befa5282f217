#pragma once

#include <QString>

#include "configure/DialogBand.h"
#include "platform/Geometry.h"

class BaseNSButton;
class BaseNSLable;
class QWidget;

// The common top of the cruise dialogs: the title band across the top (a
// DialogBand of kBand, buttons of 90 x 30 points from its right edge), the
// title under it and a separator; content starts below kContentTop from
// the top.
class CruiseDialogStyle {
 public:
  static constexpr double kBandHeight = 44;
  static constexpr double kButtonWidth = 90;
  static constexpr double kButtonHeight = 30;
  static constexpr double kContentTop = 96;
  static constexpr double kRowHeight = 36;

  static constexpr DialogBand::Layout kBand{kBandHeight, kButtonHeight, (kBandHeight - kButtonHeight) / 2, 110};

  // The title under the band and the separator under the title.
  static BaseNSLable* addTitle(QWidget* dialog, const QString& text);
  // A light, bold button of the dialogs anywhere.
  static BaseNSButton* addButton(QWidget* parent, const platform::Rect& frame, const char* key);
  static QString text(const char* key);
};
