#pragma once

#include "ui/BaseView_UI.h"

// What the main view asks of the device panel along its right side: the
// device tree (live page) or the flat device table (other pages), and its
// layout for the live page or the others. The device panel derives from
// this; the bodies here do nothing.
class DevicePanelView : public BaseView_UI {
  Q_OBJECT
 public:
  static constexpr double kWidth = 274;

  explicit DevicePanelView(const platform::Rect& frame) : BaseView_UI(frame) {}

  virtual void ShowSerVerListTable(bool /*tree*/) {}
  virtual void UpdateUI(bool /*live*/) {}
};
