#include "playback/PlaybackPageMaker.h"

#include "pages/DetailPage.h"
#include "playback/InformationView.h"
#include "playback/SnapshotAlbumView.h"

DetailPage* PlaybackPageMaker::CreatePicturesPage(const platform::Rect& frame, MainViewInterface& /*mainView*/) {
  // The album works on local files only.
  return new SnapshotAlbumView(frame);
}

// An empty page stands in until the playback page is built.
DetailPage* PlaybackPageMaker::CreatePlaybackPage(const platform::Rect& frame, MainViewInterface& /*mainView*/) {
  return new DetailPage(frame);
}

DetailPage* PlaybackPageMaker::CreateInformationPage(const platform::Rect& frame, MainViewInterface& mainView) {
  return new InformationView(frame, mainView);
}
