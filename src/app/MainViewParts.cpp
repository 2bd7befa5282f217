/*
 * Makes a new page over the given frame at each call, whichever Page is asked.
 */
#include "app/MainViewParts.h"

#include "app/DetailPage.h"
#include "app/LiveViewPage.h"

LiveViewPage* MainViewParts::CreateLiveView(const platform::Rect& frame) { return new LiveViewPage(frame); }

DetailPage* MainViewParts::CreatePage(Page /*page*/, const platform::Rect& frame) { return new DetailPage(frame); }
