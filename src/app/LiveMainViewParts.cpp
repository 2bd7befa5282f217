#include "app/LiveMainViewParts.h"

#include "app/CMSMainView.h"
#include "app/LiveView.h"
#include "ui/GlobalFunctions.h"

LiveViewPage* LiveMainViewParts::CreateLiveView(const platform::Rect& frame) {
  auto* live = new LiveView(frame);
  // The main view makes its pages while it is the global main-view reference.
  QPointer<CMSMainView> mainView = qobject_cast<CMSMainView*>(GlobalFunctions::GetParentPoint());
  if (!mainView) return live;
  live->setM_pParent(mainView);
  live->setDevicePanelToggle([mainView] {
    if (mainView) mainView->ServerListView_Delegate_Slider_Click();
  });
  return live;
}
