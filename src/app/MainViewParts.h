#pragma once

#include <memory>

#include "platform/Geometry.h"

class DetailPage;
class LiveViewPage;
class MainViewInterface;

// Makes the pages the main view shows in its detail area. The view of each
// made page is handed over to the caller, which adds it to its parent. The
// live page is the real one; the other pages are empty until they come.
class MainViewParts {
 public:
  enum class Page { Pictures, Playback, Configure, Information };

  virtual ~MainViewParts() = default;

  // The live page over frame, reaching the devices through mainView.
  virtual std::unique_ptr<LiveViewPage> CreateLiveView(const platform::Rect& frame, MainViewInterface* mainView);
  virtual DetailPage* CreatePage(Page page, const platform::Rect& frame);
};
