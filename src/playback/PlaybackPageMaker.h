#pragma once

#include "platform/Geometry.h"

class DetailPage;
class MainViewInterface;

// Makes the pages of this folder for the application's page maker. Each page
// is handed the main view's interface it reaches the devices through; the
// caller owns the page and adds it to its parent.
class PlaybackPageMaker {
 public:
  static DetailPage* CreatePicturesPage(const platform::Rect& frame, MainViewInterface& mainView);
  static DetailPage* CreatePlaybackPage(const platform::Rect& frame, MainViewInterface& mainView);
  static DetailPage* CreateInformationPage(const platform::Rect& frame, MainViewInterface& mainView);
};
