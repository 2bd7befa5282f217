#include "app/LiveMainViewParts.h"

#include "app/CMSMainView.h"
#include "configure/ConfigurePageMaker.h"
#include "live/LiveView.h"
#include "playback/PlaybackPageMaker.h"
#include "ui/GlobalFunctions.h"

LiveViewPage* LiveMainViewParts::CreateLiveView(const platform::Rect& frame) {
  auto* live = new LiveView(frame);
  // The main view makes its pages while it is the global main-view reference.
  QPointer<CMSMainView> mainView = qobject_cast<CMSMainView*>(GlobalFunctions::GetParentPoint());
  if (!mainView) return live;
  live->setM_pParent(mainView);
  live->setDevicePanelToggle([mainView] {
    if (mainView) mainView->ServerListView_Delegate_Slider_Click();
  });
  return live;
}

DetailPage* LiveMainViewParts::CreatePage(Page page, const platform::Rect& frame, MainViewInterface& mainView) {
  switch (page) {
    case Page::Pictures:
      return PlaybackPageMaker::CreatePicturesPage(frame, mainView);
    case Page::Playback:
      return PlaybackPageMaker::CreatePlaybackPage(frame, mainView);
    case Page::Configure:
      return ConfigurePageMaker::CreateConfigurePage(frame, mainView);
    case Page::Information:
      return PlaybackPageMaker::CreateInformationPage(frame, mainView);
  }
  return MainViewParts::CreatePage(page, frame, mainView);
}
