#pragma once

#include "platform/Geometry.h"

class BaseView_UI;
class DevicePanelView;
class LiveViewPage;

// Makes the pages and the device panel the main view shows. Each made view
// is handed over to the caller, which adds it to its parent. The bodies here
// make empty views; the application replaces them as the real pages come.
class MainViewParts {
 public:
  enum class Page { Pictures, Playback, Configure, Information };

  virtual ~MainViewParts() = default;

  virtual LiveViewPage* CreateLiveView(const platform::Rect& frame);
  virtual BaseView_UI* CreatePage(Page page, const platform::Rect& frame);
  virtual DevicePanelView* CreateServerList(const platform::Rect& frame);
};
