#include "configure/ConfigurePageMaker.h"

#include "pages/DetailPage.h"

// An empty page stands in until the configuration frame is built.
DetailPage* ConfigurePageMaker::CreateConfigurePage(const platform::Rect& frame, MainViewInterface& /*mainView*/) {
  return new DetailPage(frame);
}
