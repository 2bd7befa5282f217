#pragma once

#include "platform/Geometry.h"

class DetailPage;
class MainViewInterface;

// Makes the configuration frame for the application's page maker. The frame
// is handed the main view's interface it reaches the devices through; the
// caller owns it and adds it to its parent.
class ConfigurePageMaker {
 public:
  static DetailPage* CreateConfigurePage(const platform::Rect& frame, MainViewInterface& mainView);
};
