/*
 * Builds placeholder pages from the frame alone: the main view and the panel toggle go unused, and
 * every Page value yields the same plain DetailPage.
 */
#include "pages/MainViewParts.h"

#include "device/IgnoresMedia.h"
#include "pages/DetailPage.h"
#include "pages/LiveViewPage.h"

LiveViewPage* MainViewParts::CreateLiveView(const platform::Rect& frame, MainViewInterface& /*mainView*/,
                                            std::function<void()> /*devicePanelToggle*/) {
  return new device::IgnoresMedia<LiveViewPage>(frame);
}

DetailPage* MainViewParts::CreatePage(Page /*page*/, const platform::Rect& frame, MainViewInterface& /*mainView*/) {
  return new DetailPage(frame);
}
