#include "playback/PlaybackPageMaker.h"

#include "pages/DetailPage.h"

// Empty pages stand in until the real ones are built.

DetailPage* PlaybackPageMaker::CreatePicturesPage(const platform::Rect& frame, MainViewInterface& /*mainView*/) {
  return new DetailPage(frame);
}

DetailPage* PlaybackPageMaker::CreatePlaybackPage(const platform::Rect& frame, MainViewInterface& /*mainView*/) {
  return new DetailPage(frame);
}

DetailPage* PlaybackPageMaker::CreateInformationPage(const platform::Rect& frame, MainViewInterface& /*mainView*/) {
  return new DetailPage(frame);
}
