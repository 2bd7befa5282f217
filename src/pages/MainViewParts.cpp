#include "pages/MainViewParts.h"

#include "pages/DetailPage.h"
#include "pages/LiveViewPage.h"

LiveViewPage* MainViewParts::CreateLiveView(const platform::Rect& frame, MainViewInterface& /*mainView*/,
                                            std::function<void()> /*devicePanelToggle*/) {
  return new LiveViewPage(frame);
}

DetailPage* MainViewParts::CreatePage(Page /*page*/, const platform::Rect& frame, MainViewInterface& /*mainView*/) {
  return new DetailPage(frame);
}
