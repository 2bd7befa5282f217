#pragma once

#include "pages/MainViewParts.h"

// The one place that makes the real pages: the LiveView and the pages of the
// playback and configuration folders, each talking to the interface it is
// handed.
class LiveMainViewParts : public MainViewParts {
 public:
  LiveViewPage* CreateLiveView(const platform::Rect& frame, MainViewInterface& mainView,
                               std::function<void()> devicePanelToggle) override;
  DetailPage* CreatePage(Page page, const platform::Rect& frame, MainViewInterface& mainView) override;
};
