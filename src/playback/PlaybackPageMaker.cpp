#include "playback/PlaybackPageMaker.h"

#include "pages/DetailPage.h"
#include "playback/InformationView.h"
#include "playback/PlaybackView.h"
#include "playback/SnapshotAlbumView.h"

DetailPage* PlaybackPageMaker::CreatePicturesPage(const platform::Rect& frame, MainViewInterface& /*mainView*/) {
  // The album works on local files only.
  return new SnapshotAlbumView(frame);
}

DetailPage* PlaybackPageMaker::CreatePlaybackPage(const platform::Rect& frame, MainViewInterface& mainView) {
  return new PlaybackView(frame, mainView);
}

DetailPage* PlaybackPageMaker::CreateInformationPage(const platform::Rect& frame, MainViewInterface& mainView) {
  return new InformationView(frame, mainView);
}
