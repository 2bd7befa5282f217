#include "app/LiveMainViewParts.h"

#include "configure/ConfigurePageMaker.h"
#include "live/LiveView.h"
#include "playback/PlaybackPageMaker.h"

LiveViewPage* LiveMainViewParts::CreateLiveView(const platform::Rect& frame, MainViewInterface& mainView,
                                                std::function<void()> devicePanelToggle) {
  auto* live = new LiveView(frame);
  live->setM_pParent(&mainView);
  live->setDevicePanelToggle(std::move(devicePanelToggle));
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
