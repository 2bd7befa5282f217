/*
 * Builds a ConfigureView behind the DetailPage type; the view keeps mainView's address.
 */
#include "configure/ConfigurePageMaker.h"

#include "configure/ConfigureView.h"

DetailPage* ConfigurePageMaker::CreateConfigurePage(const platform::Rect& frame, MainViewInterface& mainView) {
  return new ConfigureView(frame, mainView);
}
