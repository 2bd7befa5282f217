#include "playback/PlaybackPageMaker.h"

#include "pages/DetailPage.h"
#include "playback/PlaybackView.h"

// Empty pages stand in for those not built yet.

DetailPage* PlaybackPageMaker::CreatePicturesPage(const platform::Rect& frame, MainViewInterface& /*mainView*/) {
  return new DetailPage(frame);
}

DetailPage* PlaybackPageMaker::CreatePlaybackPage(const platform::Rect& frame, MainViewInterface& mainView) {
  return new PlaybackView(frame, mainView);
}

DetailPage* PlaybackPageMaker::CreateInformationPage(const platform::Rect& frame, MainViewInterface& /*mainView*/) {
  return new DetailPage(frame);
}
