#pragma once

#include "app/MainViewParts.h"

// The main view's parts with the real live page: a LiveView that talks to
// the main view creating it and hands the device panel key to it.
class LiveMainViewParts : public MainViewParts {
 public:
  LiveViewPage* CreateLiveView(const platform::Rect& frame) override;
};
