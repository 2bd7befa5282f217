/*
 * Makes the real pages for the main view and gives each the interface it reaches the devices
 * through. One layout store is created with the parts and handed to every live view, so it
 * outlasts any single live page.
 */
#include "app/LiveMainViewParts.h"

#include "configure/ConfigurePageMaker.h"
#include "live/LiveLayoutStore.h"
#include "live/LiveView.h"
#include "playback/PlaybackPageMaker.h"

LiveMainViewParts::LiveMainViewParts() : m_layouts(std::make_shared<LiveLayoutStore>()) {}

LiveMainViewParts::~LiveMainViewParts() = default;

LiveViewPage* LiveMainViewParts::CreateLiveView(const platform::Rect& frame, MainViewInterface& mainView,
                                                std::function<void()> devicePanelToggle) {
  auto* live = new LiveView(frame);
  live->setM_pParent(&mainView);
  live->setDevicePanelToggle(std::move(devicePanelToggle));
  live->setLayoutStore(m_layouts);
  return live;
}

// Acts on the shared store, so it needs no live page to exist.
void LiveMainViewParts::PrepareForQuit() { m_layouts->Quit(); }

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
  // Reached only for a value outside the four cases; the base class then decides.
  return MainViewParts::CreatePage(page, frame, mainView);
}
