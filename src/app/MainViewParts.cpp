#include "app/MainViewParts.h"

#include "app/DetailPage.h"
#include "app/LivePageAdapter.h"
#include "app/LiveView.h"

std::unique_ptr<LiveViewPage> MainViewParts::CreateLiveView(const platform::Rect& frame,
                                                            MainViewInterface* mainView) {
  auto* page = new LiveView(frame);
  page->setM_pParent(mainView);
  return std::make_unique<LivePageAdapter<LiveView>>(page);
}

DetailPage* MainViewParts::CreatePage(Page /*page*/, const platform::Rect& frame) { return new DetailPage(frame); }
