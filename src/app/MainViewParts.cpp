#include "app/MainViewParts.h"

#include "app/DevicePanelView.h"
#include "app/LiveViewPage.h"
#include "ui/GlobalFunctions.h"

LiveViewPage* MainViewParts::CreateLiveView(const platform::Rect& frame) { return new LiveViewPage(frame); }

BaseView_UI* MainViewParts::CreatePage(Page /*page*/, const platform::Rect& frame) { return new BaseView_UI(frame); }

DevicePanelView* MainViewParts::CreateServerList(const platform::Rect& frame) {
  auto* panel = new DevicePanelView(frame);
  panel->AddBackgroundImage(GlobalFunctions::GetImage(QStringLiteral("serverlist_bg")));
  return panel;
}
