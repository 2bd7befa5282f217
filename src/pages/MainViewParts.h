#pragma once

#include "platform/Geometry.h"

class DetailPage;
class LiveViewPage;
class MainViewInterface;

// Makes the pages the main view shows in its detail area. Each made view is
// handed over to the caller, which adds it to its parent. The bodies here
// make empty pages; the application replaces them as the real pages come.
class MainViewParts {
 public:
  enum class Page { Pictures, Playback, Configure, Information };

  virtual ~MainViewParts() = default;

  virtual LiveViewPage* CreateLiveView(const platform::Rect& frame);
  // The page reaches the devices through mainView.
  virtual DetailPage* CreatePage(Page page, const platform::Rect& frame, MainViewInterface& mainView);
};
