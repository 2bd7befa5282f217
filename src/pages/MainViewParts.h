#pragma once

#include "platform/Geometry.h"

#include <functional>

class DetailPage;
class LiveViewPage;
class MainViewInterface;

// Makes the pages the main view shows in its detail area. Each page is
// handed the main view's interface it reaches the devices through; the made
// view is handed over to the caller, which adds it to its parent. The bodies
// here make empty pages; the application makes the real ones.
class MainViewParts {
 public:
  enum class Page { Pictures, Playback, Configure, Information };

  virtual ~MainViewParts() = default;

  // devicePanelToggle shows or hides the device panel (the live page's key).
  virtual LiveViewPage* CreateLiveView(const platform::Rect& frame, MainViewInterface& mainView,
                                       std::function<void()> devicePanelToggle);
  // The page reaches the devices through mainView.
  virtual DetailPage* CreatePage(Page page, const platform::Rect& frame, MainViewInterface& mainView);
  // The quit has begun, before the live page (when shown) closes for the
  // last time: what the made pages keep for the run is written then.
  virtual void PrepareForQuit() {}
};
