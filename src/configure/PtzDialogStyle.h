#pragma once

#include <QString>

#include "platform/Geometry.h"

class BaseNSButton;
class QWidget;

// The common top of the PTZ page's own dialogs (the preset list, the
// preset-set and the track dialogs): the title image, the title and a
// separator under it, and the bold buttons at the top right.
class PtzDialogStyle {
 public:
  static constexpr double kHeader = 55;
  static constexpr double kButtonWidth = 90;
  static constexpr double kButtonHeight = 30;

  // The title image and the title; returns where the content's top lies.
  static double addHeader(QWidget* dialog, const QString& title);
  // A button at the top, its right edge the given distance from the
  // dialog's right edge; 90 points wide unless given.
  static BaseNSButton* addButton(QWidget* dialog, double fromRight, const QString& title,
                                 double width = kButtonWidth, const char* image = "serverlist_edit_btn_back");
};
