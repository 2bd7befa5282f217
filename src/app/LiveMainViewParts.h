#pragma once

#include "pages/MainViewParts.h"

#include <memory>

class LiveLayoutStore;

// The one place that makes the real pages: the LiveView and the pages of the
// playback and configuration folders, each talking to the interface it is
// handed. The live pages it makes share one layout store for the run.
class LiveMainViewParts : public MainViewParts {
 public:
  LiveMainViewParts();
  ~LiveMainViewParts() override;

  LiveViewPage* CreateLiveView(const platform::Rect& frame, MainViewInterface& mainView,
                               std::function<void()> devicePanelToggle) override;
  DetailPage* CreatePage(Page page, const platform::Rect& frame, MainViewInterface& mainView) override;
  void PrepareForQuit() override;

 private:
  std::shared_ptr<LiveLayoutStore> m_layouts;
};
