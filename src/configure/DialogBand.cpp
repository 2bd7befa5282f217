#include "configure/DialogBand.h"

#include "platform/Fonts.h"
#include "platform/ViewFrame.h"
#include "ui/BaseNSButton.h"
#include "ui/BaseView_UI.h"
#include "ui/GlobalFunctions.h"

DialogBand::Buttons DialogBand::Add(QWidget* panel, const char* confirmKey, const char* cancelKey) {
  const platform::Rect bounds = platform::ViewFrame::bounds(panel);
  const double w = bounds.width;
  const double h = bounds.height;
  BaseView_UI::AddImageViewToView({0, h - kHeight, w, kHeight},
                                  GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_title")), 0, panel);
  auto button = [&](double x, const char* key) {
    BaseNSButton* b = BaseView_UI::AddButtonToView(
        {x, h - kHeight + 5, 90, 31}, GlobalFunctions::GetLocalString(QLatin1String(key)),
        GlobalFunctions::GetImage(QStringLiteral("serverlist_edit_btn_back")), nullptr, 0, panel);
    if (b) {
      b->setTextColor(QColor::fromRgbF(0.855f, 0.855f, 0.855f));
      b->setFont(platform::Fonts::boldSystemFont());
    }
    return b;
  };
  return {button(w - 205, confirmKey), button(w - 105, cancelKey)};
}
