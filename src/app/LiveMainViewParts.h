#pragma once

#include "pages/MainViewParts.h"

// The main view's parts with the real pages: a LiveView that talks to the
// main view creating it and hands the device panel key to it, and the pages
// of the playback and configuration folders.
class LiveMainViewParts : public MainViewParts {
 public:
  LiveViewPage* CreateLiveView(const platform::Rect& frame) override;
  DetailPage* CreatePage(Page page, const platform::Rect& frame, MainViewInterface& mainView) override;
};
